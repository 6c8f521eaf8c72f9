// HamlogAccess over the real libhamlog50.so.
#pragma once

#include "formats/hamlog_access.h"
#include "hamlog50/hamlog50.h"

namespace vardin {

// Forwards each call unchanged to the C function of the same name. The leading :: is needed:
// inside the class the bare name finds the method itself, which would recurse without end.
class Hamlog50Library final : public HamlogAccess {
public:
    std::int32_t HamlogOpen(std::int32_t zero, void* context, const char* basePath,
                            std::int32_t one) override {
        return ::HamlogOpen(zero, context, basePath, one);
    }
    // HamlogReader passes the address of the library state inside the block, not the block's
    // start.
    std::int32_t dbf_rcount(void* contextAt1741) override { return ::dbf_rcount(contextAt1741); }
    std::int32_t THW_readv(void* context, std::int32_t recordNumber, void* contextAgain) override {
        return ::THW_readv(context, recordNumber, contextAgain);
    }
    std::int32_t FreqPCheck(const char* freqWithoutTrailingBlanks) override {
        return ::FreqPCheck(freqWithoutTrailingBlanks);
    }
    std::int32_t HamlogClose(void* context, std::int32_t zero) override {
        return ::HamlogClose(context, zero);
    }
};

}  // namespace vardin
