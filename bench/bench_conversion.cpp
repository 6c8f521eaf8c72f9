// How much the conversion run costs above the file operations the writer
// cannot avoid. For each size: writes a synthetic HAMLOG table, times a bare
// loop of the writer's per-record system calls (the floor), then times the
// real run, access library and writer converting the whole table. Each size
// runs in its own process so its peak memory is its own.
//
//   bench_conversion [--folder DIR] [--reps R] [N ...]   (default N: 100000 1000000)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "convert/conversion_run.h"
#include "convert/convert_record.h"
#include "formats/hamlog50_library.h"
#include "formats/hamlog_context.h"
#include "formats/zlo_record.h"
#include "hamlog_writer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vardin::SjisString;

// Confirms the dialog and the overwrite question; has nothing to process.
class StubWindow : public vardin::ConversionWindow {
public:
    StubWindow(std::string database, std::string output, std::uint32_t records)
        : output_(std::move(output)) {
        settings_.RecordStart = "1";
        settings_.RecordEnd = std::to_string(records);
        settings_.RecvStrSel = 2;
        settings_.RecvTop = "1";
        settings_.RecvCols = "6";
        settings_.SendStrSel = 2;
        settings_.SendTop = "1";
        settings_.SendCols = "3";
        settings_.SendFix = "10M";
        settings_.ContestName = "ALLJA";
        settings_.MyCall = "JA1XYZ";
        settings_.Power = 3;
        settings_.TxNumber = "1";
        settings_.Memo = "bench";
        settings_.DatabasePath = std::move(database);
    }

    std::string status;

    vardin::ConversionSettings ReadSettings() const override { return settings_; }
    std::optional<SjisString> ShowSaveDialog(const SjisString&) override { return output_; }
    void SetOutputFilename(const SjisString& path) override { edit5_ = path; }
    void SetStatusText(const vardin::Utf8String& text) override { status = text; }
    void SetBusyCursor(bool) override {}
    void SetEnabled(Control, bool) override {}
    void FocusConvertButton() override {}
    void ProcessPendingEvents() override {}
    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::now();
    }
    SjisString OutputFilename() const override { return edit5_; }
    std::int32_t WindowLeft() const override { return 100; }
    std::int32_t WindowTop() const override { return 50; }
    std::int32_t ConvertButtonLeft() const override { return 416; }
    std::int32_t ConvertButtonTop() const override { return 319; }
    std::int32_t ScreenWidth() const override { return 1920; }
    std::int32_t ScreenHeight() const override { return 1050; }
    bool ConfirmOverwrite(std::int32_t, std::int32_t) override { return true; }
    void ShowErrorBox(const vardin::Utf8String& text) override { status = text; }
    void ShowInformation(const vardin::Utf8String&) override {}

private:
    vardin::ConversionSettings settings_;
    SjisString output_;
    SjisString edit5_;
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Wall time and the CPU time the process spent in user space and in the kernel.
struct Times {
    double wall = 0;
    double user = 0;
    double system = 0;
};

double CpuSeconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

class Stopwatch {
public:
    Stopwatch() : start_(Clock::now()) { ::getrusage(RUSAGE_SELF, &usage_); }
    Times Elapsed() const {
        rusage now{};
        ::getrusage(RUSAGE_SELF, &now);
        return {Seconds(Clock::now() - start_),
                CpuSeconds(now.ru_utime) - CpuSeconds(usage_.ru_utime),
                CpuSeconds(now.ru_stime) - CpuSeconds(usage_.ru_stime)};
    }

private:
    Clock::time_point start_;
    rusage usage_{};
};

Times Best(const Times& a, const Times& b) {
    return a.wall <= b.wall ? a : b;
}

// The writer's unavoidable work per record, nothing else.
Times TimeFloor(const std::string& path, std::uint32_t records, bool yield = false) {
    fs::remove(path);
    ::close(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    const vardin::ZloRecord record{};
    const Stopwatch watch;
    for (std::uint32_t i = 0; i < records; ++i) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            std::abort();
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0 || ::lseek(fd, 0, SEEK_END) < 0 ||
            ::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) {
            std::abort();
        }
        ::close(fd);
        if (yield) {
            std::this_thread::yield();
        }
    }
    const Times times = watch.Elapsed();
    fs::remove(path);
    return times;
}

Times TimeRun(const std::string& database, const std::string& output, std::uint32_t records) {
    fs::remove(output);
    StubWindow window(database, output, records);
    vardin::Hamlog50Library library;
    const Stopwatch watch;
    vardin::RunConversion(window, library);
    const Times times = watch.Elapsed();
    const std::string expected = std::to_string(records) + "件変換 ※zLogにて補完処理が必要です";
    if (window.status != expected ||
        fs::file_size(output) != (records + 1ull) * vardin::kZloRecordSize) {
        std::fprintf(stderr, "run ended with \"%s\"\n", window.status.c_str());
        std::exit(2);
    }
    fs::remove(output);
    return times;
}

// The run's work apart from the file: reading, converting, yielding. Explains
// where the run spends what the floor does not.
Times TimeReadAndConvert(const std::string& database, std::uint32_t records, bool yield) {
    vardin::HamlogContext context;
    vardin::Hamlog50Library library;
    const std::string base = database.substr(0, database.rfind('/')) + "/HAMLOG";
    if (library.HamlogOpen(0, context.data(), base.c_str(), 1) != 0) {
        std::exit(2);
    }
    vardin::ConversionSettings settings = StubWindow(database, "", records).ReadSettings();
    std::uint64_t checksum = 0;
    const Stopwatch watch;
    for (std::uint32_t n = 1; n <= records; ++n) {
        if (library.THW_readv(context.data(), static_cast<std::int32_t>(n), context.data()) != 0) {
            continue;
        }
        const vardin::ZloRecord record =
            vardin::ConvertRecord(vardin::ReadRecordFields(context.bytes.data()), settings,
                                  static_cast<std::int32_t>(n), library);
        checksum += record[vardin::zlo::kBand];
        if (yield) {
            std::this_thread::yield();
        }
    }
    const Times times = watch.Elapsed();
    library.HamlogClose(context.data(), 0);
    if (checksum == 0) {
        std::exit(2);
    }
    return times;
}

long PeakRssKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int MeasureOne(const fs::path& folder, std::uint32_t records, int reps) {
    const std::string database = (folder / "Hamlog.hdb").string();
    if (!vardin::hamlog_writer::WriteSyntheticHdb(database, records)) {
        std::perror("cannot write the table");
        return 1;
    }
    const long rssBefore = PeakRssKiB();
    const std::string output = (folder / "bench.ZLO").string();
    Times floor{1e300};
    Times run{1e300};
    Times convert{1e300};
    Times convertYield{1e300};
    Times floorYield{1e300};
    // Alternate, and keep the best of each, so neither gains from the order.
    for (int rep = 0; rep < reps; ++rep) {
        floor = Best(floor, TimeFloor((folder / "floor.ZLO").string(), records));
        run = Best(run, TimeRun(database, output, records));
        convert = Best(convert, TimeReadAndConvert(database, records, false));
        convertYield = Best(convertYield, TimeReadAndConvert(database, records, true));
        floorYield = Best(floorYield, TimeFloor((folder / "floor.ZLO").string(), records, true));
    }
    fs::remove(database);
    const double perRecord = 1e6 / records;
    // Other processes on the machine stretch wall time (the run gives up its
    // time slice after every record); CPU time shows the run's own cost.
    const double floorCpu = floor.user + floor.system;
    const double runCpu = run.user + run.system;
    std::printf(
        "%9u records\n"
        "  floor %7.3f us/record wall, %7.3f CPU (user %.3f, kernel %.3f)\n"
        "  run   %7.3f us/record wall, %7.3f CPU (user %.3f, kernel %.3f)\n"
        "  ratio %.3f wall, %.3f CPU\n"
        "  of which read + convert %.3f us/record wall, with the yield %.3f\n"
        "  floor with the yield after each record %.3f us/record wall (run / this %.3f)\n"
        "  peak RSS %ld KiB (%ld KiB before the timed part)\n",
        records, floor.wall * perRecord, floorCpu * perRecord, floor.user * perRecord,
        floor.system * perRecord, run.wall * perRecord, runCpu * perRecord, run.user * perRecord,
        run.system * perRecord, run.wall / floor.wall, runCpu / floorCpu, convert.wall * perRecord,
        convertYield.wall * perRecord, floorYield.wall * perRecord, run.wall / floorYield.wall,
        PeakRssKiB(), rssBefore);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path folder;
    int reps = 2;
    std::vector<std::uint32_t> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--folder" && i + 1 < argc) {
            folder = argv[++i];
        } else if (arg == "--reps" && i + 1 < argc) {
            reps = std::max(1, std::atoi(argv[++i]));
        } else {
            sizes.push_back(static_cast<std::uint32_t>(std::strtoul(arg.c_str(), nullptr, 10)));
        }
    }
    if (sizes.empty()) {
        sizes = {100000, 1000000};
    }
    const bool ownFolder = folder.empty();
    if (ownFolder) {
        std::string pattern = (fs::temp_directory_path() / "vardin-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        folder = pattern;
    }

    int result = 0;
    for (const std::uint32_t records : sizes) {
        if (records == 0) {
            continue;
        }
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            std::_Exit(MeasureOne(folder, records, reps));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            result = 1;
        }
    }
    if (ownFolder) {
        fs::remove_all(folder);
    }
    return result;
}
