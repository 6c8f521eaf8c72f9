// Reads a HAMLOG table through the five functions of libhamlog50.so, as the
// conversion run does, and reports the time per record and the peak memory.
//
//   bench_hamlog50 [RECORDS]     generates a table of RECORDS QSOs (1,000,000)
//   bench_hamlog50 --file PATH   reads PATH instead (PATH ends in .hdb)
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "formats/hamlog_context.h"
#include "hamlog50/hamlog50.h"
#include "hamlog50/little_endian.h"
#include "hamlog_writer.h"

namespace {

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    std::string basePath;
    std::string folder;
    if (argc == 3 && std::strcmp(argv[1], "--file") == 0) {
        std::string path = argv[2];
        basePath = path.substr(0, path.size() - std::min<std::size_t>(path.size(), 4));
    } else {
        char* end = nullptr;
        const unsigned long records = argc >= 2 ? std::strtoul(argv[1], &end, 10) : 1'000'000;
        if (argc >= 2 &&
            (end == argv[1] || *end != '\0' || records == 0 || records > 100'000'000)) {
            std::fprintf(stderr, "usage: %s [RECORDS] | --file PATH.hdb\n", argv[0]);
            return 2;
        }
        char pattern[] = "/tmp/bench_hamlog50.XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        folder = pattern;
        if (!vardin::hamlog_writer::WriteSyntheticHdb(folder + "/Hamlog.hdb",
                                                      static_cast<std::uint32_t>(records))) {
            std::perror("writing the table");
            return 1;
        }
        basePath = folder + "/HAMLOG";
    }
    const long rssBefore = PeakRssKiB();

    vardin::HamlogContext context;
    const auto start = std::chrono::steady_clock::now();
    if (HamlogOpen(0, context.data(), basePath.c_str(), 1) != 0) {
        std::fprintf(stderr, "cannot open %s.hdb\n", basePath.c_str());
        return 1;
    }
    const std::int32_t count = dbf_rcount(context.LibraryState());
    std::int64_t read = 0;
    std::int64_t bandSum = 0;
    for (std::int32_t n = 1; n <= count; ++n) {
        if (THW_readv(context.data(), n, context.data()) == 0) {
            ++read;
            // The conversion hands the Freq text on to FreqPCheck; read it the
            // same way, through its offset in the block.
            const std::uint32_t at =
                vardin::little_endian::Load32(context.bytes.data() + vardin::hamlog_offset::kFreq);
            bandSum += FreqPCheck(reinterpret_cast<const char*>(context.bytes.data() + at));
        }
    }
    HamlogClose(context.data(), 0);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    const double ns = std::chrono::duration<double, std::nano>(elapsed).count();
    std::printf("records %d, read %lld (band sum %lld)\n", count, static_cast<long long>(read),
                static_cast<long long>(bandSum));
    std::printf("total %.1f ms, %.1f ns/record\n", ns / 1e6, count > 0 ? ns / count : 0.0);
    std::printf("peak RSS %ld KiB (before opening %ld KiB)\n", PeakRssKiB(), rssBefore);
    if (!folder.empty()) {
        std::filesystem::remove_all(folder);
    }
    return 0;
}
