// What vardin-convert costs above the file operations every written record
// must cost. Writes a synthetic HAMLOG table, then times, alternately in one
// sitting, the floor (the same bare loop bench_conversion times: existence
// test, open, seek to the end, write, close) and the built program converting
// the whole table (--quiet, no search), and prints the ratio.
//
//   bench_cli [--folder DIR] [--reps R] [--program PATH] [RECORDS]   (default 1000000)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "floor.h"
#include "hamlog_writer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One timing, in seconds. The huge wall default makes the first real measurement win the
// comparison in main; cpu travels with the winning wall time and is not minimised by itself.
struct Times {
    double wall = 1e300;
    double cpu = 0;  // user + kernel
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Creating the file and removing it stay outside the measured span. The loop runs in this process,
// whose usage counters run from its start, so the CPU time is the difference of two readings.
Times TimeFloor(const std::string& path, std::uint32_t records) {
    vardin::bench::PrepareFloorFile(path);
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const Clock::time_point start = Clock::now();
    vardin::bench::WriteFloorRecords(path, records);
    Times times;
    times.wall = std::chrono::duration<double>(Clock::now() - start).count();
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    times.cpu = Seconds(after.ru_utime) - Seconds(before.ru_utime) + Seconds(after.ru_stime) -
                Seconds(before.ru_stime);
    vardin::bench::RemoveAndSettle(path);
    return times;
}

// The whole program, start to exit, from its own process.
Times TimeProgram(const std::string& program, const fs::path& folder, std::uint32_t records) {
    const std::string output = (folder / "cli.ZLO").string();
    // Does nothing when there is no such file, as on the first repetition in a new folder.
    fs::remove(output);
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    // The child leaves only through execl or _exit, so stdio buffers copied from the parent are
    // not flushed a second time. Codes 126 and 127 both fail the status check below.
    if (child == 0) {
        // No table path is passed on the command line; the child starts in the folder that holds
        // Hamlog.hdb instead.
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        ::execl(program.c_str(), program.c_str(), "--quiet", "--no-search", "--from", "1", "--to",
                std::to_string(records).c_str(), "-o", output.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    // wait4 fills this in for the one child, so no earlier reading has to be subtracted as in
    // TimeFloor.
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Times times;
    times.wall = std::chrono::duration<double>(Clock::now() - start).count();
    times.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    std::error_code error;
    // With the error_code overload a missing output reaches the message below instead of throwing.
    const auto size = fs::file_size(output, error);
    // The file must hold one record-sized header plus every record: 1000000 records make 1000001
    // blocks. 1ull keeps the product from wrapping at 32 bits.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || error ||
        size != (records + 1ull) * vardin::kZloRecordSize) {
        std::fprintf(stderr, "vardin-convert ended with status %d, file of %llu bytes\n", status,
                     static_cast<unsigned long long>(size));
        std::exit(2);
    }
    vardin::bench::RemoveAndSettle(output);
    return times;
}

// Accepts text only if strtol consumes it to the end: "5x" and "" give nullopt, while leading
// blanks or a plus sign pass.
std::optional<long> WholeNumber(const char* text, long low, long high) {
    // strtol sets errno on overflow but does not clear it on success, so an old value would reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: bench_cli [--folder DIR] [--reps R] [--program PATH] [RECORDS]\n"
                 "  RECORDS: a whole number from 1 to 100000000 (default 1000000)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path folder;
    int reps = 3;
    std::string program = VARDIN_CONVERT;
    std::uint32_t records = 1000000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, falls through to WholeNumber, fails there and
        // ends in Usage.
        if (arg == "--folder" && i + 1 < argc) {
            folder = argv[++i];
        } else if (arg == "--program" && i + 1 < argc) {
            program = argv[++i];
        } else if (arg == "--reps" && i + 1 < argc) {
            const std::optional<long> value = WholeNumber(argv[++i], 1, 100);
            if (!value) {
                return Usage();
            }
            reps = static_cast<int>(*value);
        } else if (const std::optional<long> value = WholeNumber(argv[i], 1, 100000000)) {
            records = static_cast<std::uint32_t>(*value);
        } else {
            return Usage();
        }
    }
    const bool ownFolder = folder.empty();
    if (ownFolder) {
        // mkdtemp replaces the X characters in place, so the string must be writable, and folder
        // is assigned only afterwards.
        std::string pattern = (fs::temp_directory_path() / "vardin-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        folder = pattern;
    }
    if (!vardin::hamlog_writer::WriteSyntheticHdb((folder / "Hamlog.hdb").string(), records)) {
        std::perror("cannot write the table");
        return 1;
    }
    Times floor;
    Times cli;
    // Turns seconds for the whole run into microseconds per record: 2 s for 1000000 records is 2
    // us.
    const double perRecord = 1e6 / records;
    // Alternate, and keep the best of each, so neither gains from the order.
    for (int rep = 0; rep < reps; ++rep) {
        const Times f = TimeFloor((folder / "floor.ZLO").string(), records);
        const Times c = TimeProgram(program, folder, records);
        std::printf("  rep %d: floor %.3f us/record, vardin-convert %.3f us/record, ratio %.3f\n",
                    rep + 1, f.wall * perRecord, c.wall * perRecord, c.wall / f.wall);
        std::fflush(stdout);
        floor = f.wall < floor.wall ? f : floor;
        cli = c.wall < cli.wall ? c : cli;
    }
    // These ratios set best against best, perhaps from different repetitions. Floors of 2.0 and
    // 1.8 with program times of 2.2 and 2.4 give 2.2 / 1.8 = 1.222, though the repetitions printed
    // 1.100 and 1.333.
    std::printf(
        "%9u records\n"
        "  floor          %7.3f us/record wall, %7.3f CPU\n"
        "  vardin-convert %7.3f us/record wall, %7.3f CPU\n"
        "  ratio %.3f wall, %.3f CPU\n",
        records, floor.wall * perRecord, floor.cpu * perRecord, cli.wall * perRecord,
        cli.cpu * perRecord, cli.wall / floor.wall, cli.cpu / floor.cpu);
    fs::remove(folder / "Hamlog.hdb");
    // A folder named with --folder stays; only the table is removed from it.
    if (ownFolder) {
        fs::remove_all(folder);
    }
    return 0;
}
