// The access library as the conversion sees it, so tests can put a fake in
// its place. The methods take exactly the arguments of the library's functions.
#pragma once

#include <cstdint>

namespace vardin {

class HamlogAccess {
public:
    virtual ~HamlogAccess() = default;

    virtual std::int32_t HamlogOpen(std::int32_t zero, void* context, const char* basePath,
                                    std::int32_t one) = 0;
    virtual std::int32_t dbf_rcount(void* contextAt1741) = 0;
    virtual std::int32_t THW_readv(void* context, std::int32_t recordNumber,
                                   void* contextAgain) = 0;
    virtual std::int32_t FreqPCheck(const char* freqWithoutTrailingBlanks) = 0;
    virtual std::int32_t HamlogClose(void* context, std::int32_t zero) = 0;
};

}  // namespace vardin
