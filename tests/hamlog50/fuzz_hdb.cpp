// libFuzzer target: arbitrary bytes as a Hamlog.hdb, through open, count,
// every read and FreqPCheck, as the conversion run drives the library.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "formats/hamlog_context.h"
#include "hamlog50/hamlog50.h"

namespace {

// Records read per input: enough for any file of a few kilobytes, and a bound
// on the time one input takes should the count ever come out too large.
constexpr std::int32_t kMaxReads = 5000;

const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/fuzz_hdb.XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return std::string(pattern);
    }();
    return folder;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = Folder() + "/hamlog.HDB";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size) {
        std::abort();
    }
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteInput(data, size);
    vardin::HamlogContext context;
    std::memset(context.data(), 0xA5, vardin::kHamlogContextSize);  // handed over uninitialised
    const std::string base = Folder() + "/HAMLOG";
    if (HamlogOpen(0, context.data(), base.c_str(), 1) == 0) {
        const std::int32_t count = dbf_rcount(context.LibraryState());
        if (count < 0) {
            std::abort();
        }
        THW_readv(context.data(), 0, context.data());
        THW_readv(context.data(), count + 1, context.data());
        for (std::int32_t n = 1; n <= count && n <= kMaxReads; ++n) {
            if (THW_readv(context.data(), n, context.data()) == 0) {
                const vardin::HamlogRecordFields fields =
                    vardin::ReadRecordFields(context.bytes.data());
                const std::int32_t band = FreqPCheck(vardin::TrimRight(fields.Freq).c_str());
                if (band < 0 || band > 15) {
                    std::abort();
                }
            }
        }
        // Backwards too: the window must also serve records before it.
        for (std::int32_t n = std::min(count, kMaxReads); n >= 1; n -= 7) {
            THW_readv(context.data(), n, context.data());
        }
        HamlogClose(context.data(), 0);
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::int32_t band = FreqPCheck(text.c_str());
    if (band < 0 || band > 15) {
        std::abort();
    }
    return 0;
}
