// How much the conversion run costs above the file operations the writer
// cannot avoid. For each size: writes a synthetic HAMLOG table, times a bare
// loop of the writer's per-record system calls (the floor), then times the
// real run, access library and writer converting the whole table. Each size
// runs in its own process so its peak memory is its own.
//
//   bench_conversion [--folder DIR] [--reps R] [--zlox] [N ...]   (default N: 100000 1000000)
//
// --zlox times runs that write .ZLOX (384-byte records and the header's count
// brought up to date with each) against the same .ZLO floor.
//
// Besides the stub window's figure it times the same run with Qt's real event
// processing (offscreen): once as the window paces it, once after every
// record, which is what a window that processed all events per record cost.
// The preview of the same settings (no file) is timed beside them.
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
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <cerrno>
#include <functional>
#include <optional>

#include "convert/conversion_run.h"
#include "convert/convert_record.h"
#include "convert/log_format.h"
#include "convert/preview.h"
#include "convert/run_pacer.h"
#include "floor.h"
#include "formats/hamlog50_library.h"
#include "formats/hamlog_context.h"
#include "formats/hamlog_reader.h"
#include "formats/zlo_record.h"
#include "formats/zlox_record.h"
#include "hamlog_writer.h"
#include "messages/japanese.h"
#include "settings/window_settings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Whether the timed runs write .ZLOX instead of .ZLO.
bool extended = false;
using vardin::SjisString;

// Confirms the dialog and the overwrite question; processes events only
// through `processEvents`, when one is given.
class StubWindow : public vardin::ConversionWindow {
public:
    StubWindow(std::string database, std::string output, std::uint32_t records)
        : settings_(vardin::DesignValues(SjisString()).inputs), output_(std::move(output)) {
        settings_.RecordEnd = std::to_string(records);
        settings_.Memo = "bench";
        settings_.DatabasePath = std::move(database);
    }

    std::string status;
    std::function<void()> processEvents;

    vardin::ConversionSettings ReadSettings() const override { return settings_; }
    std::optional<SjisString> ShowSaveDialog(const SjisString&) override { return output_; }
    void SetOutputFilename(const SjisString& path) override { outputPath_ = path; }
    void SetStatus(const vardin::Message& message) override { status = vardin::Japanese(message); }
    void ClearStatus() override { status.clear(); }
    void SetRunning(bool) override {}
    void ProcessPendingEvents() override {
        if (processEvents) {
            processEvents();
        }
    }
    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::now();
    }
    bool ConfirmOverwrite() override { return true; }
    void ShowErrorBox(const vardin::Message& error,
                      const std::vector<vardin::Message>& notes) override {
        status = vardin::JapaneseErrorBox(error, notes);
    }

private:
    vardin::ConversionSettings settings_;
    SjisString output_;
    SjisString outputPath_;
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
Times TimeFloor(const std::string& path, std::uint32_t records) {
    vardin::bench::PrepareFloorFile(path);
    const Stopwatch watch;
    if (extended) {
        vardin::bench::WriteFloorRecords(path, records, vardin::kZloxRecordSize,
                                         vardin::zlox::kCount);
    } else {
        vardin::bench::WriteFloorRecords(path, records);
    }
    const Times times = watch.Elapsed();
    vardin::bench::RemoveAndSettle(path);
    return times;
}

// How the window lets events in after each record written.
enum class Events {
    None,         // the stub: nothing to process
    EveryRecord,  // Qt's event loop and a yield after every record
    Gated,        // as the window does it: at most every few milliseconds
};

Times TimeRun(const std::string& database, const std::string& output, std::uint32_t records,
              Events events = Events::None) {
    fs::remove(output);
    StubWindow window(database, output, records);
    vardin::EventsGate gate;
    if (events == Events::EveryRecord) {
        window.processEvents = [] {
            QCoreApplication::processEvents();
            std::this_thread::yield();
        };
    } else if (events == Events::Gated) {
        window.processEvents = [&gate] {
            if (gate.Due(Clock::now())) {
                QCoreApplication::processEvents();
                std::this_thread::yield();
            }
        };
    }
    vardin::Hamlog50Library library;
    const Stopwatch watch;
    vardin::RunConversion(window, library);
    const Times times = watch.Elapsed();
    const std::string expected = std::to_string(records) + "件変換 ※zLogにて補完処理が必要です";
    const std::size_t recordSize = extended ? vardin::kZloxRecordSize : vardin::kZloRecordSize;
    if (window.status != expected || fs::file_size(output) != (records + 1ull) * recordSize) {
        std::fprintf(stderr, "run ended with \"%s\"\n", window.status.c_str());
        std::exit(2);
    }
    vardin::bench::RemoveAndSettle(output);
    return times;
}

// The run's work apart from the file: reading, converting, and the yield as
// the window paces it. Explains where the run spends what the floor does not.
Times TimeReadAndConvert(const std::string& database, std::uint32_t records, bool yield) {
    vardin::Hamlog50Library library;
    vardin::HamlogReader reader(library, database.substr(0, database.rfind('/')) + "/HAMLOG");
    if (!reader.IsOpen()) {
        std::exit(2);
    }
    const vardin::BandLookup band = [&reader](const SjisString& freq) { return reader.Band(freq); };
    const vardin::ConversionSettings settings = StubWindow(database, "", records).ReadSettings();
    const vardin::RecordRules rules(settings);
    const std::unique_ptr<vardin::LogFormat> format =
        vardin::LogFormatFor(extended ? "bench.ZLOX" : "bench.ZLO");
    vardin::EventsGate gate;
    std::uint64_t checksum = 0;
    const Stopwatch watch;
    for (std::uint32_t n = 1; n <= records; ++n) {
        const vardin::HamlogRecordFields* fields = reader.Read(static_cast<std::int32_t>(n));
        if (fields == nullptr) {
            continue;
        }
        const auto number = static_cast<std::int32_t>(n);
        const std::span<const std::uint8_t> record =
            format->Encode(vardin::ConvertRecord(*fields, rules, number, number, band));
        checksum += record[vardin::zlo::kBand];
        if (yield && gate.Due(Clock::now())) {
            std::this_thread::yield();
        }
    }
    const Times times = watch.Elapsed();
    if (checksum == 0) {
        std::exit(2);
    }
    return times;
}

// The preview of the same run: the same reading and converting, no file.
struct PreviewTimes {
    Times times;
    double bytesPerQso = 0;
};

PreviewTimes TimePreview(const std::string& database, std::uint32_t records) {
    vardin::Hamlog50Library library;
    const vardin::ConversionSettings settings = StubWindow(database, "", records).ReadSettings();
    vardin::PreviewProgress progress;
    const Stopwatch watch;
    const std::optional<vardin::Preview> preview =
        vardin::BuildPreview(settings, library, progress);
    const Times times = watch.Elapsed();
    if (!preview || preview->qsos.size() != records) {
        std::fprintf(stderr, "the preview did not hold every QSO\n");
        std::exit(2);
    }
    return {times, static_cast<double>(preview->Bytes()) / records};
}

// The bytes a QSO costs in a preview that keeps a text format's file, the
// e-log's contest and summary given.
double TextPreviewBytes(const std::string& database, std::uint32_t records,
                        const vardin::LogFormatFacts& format) {
    vardin::Hamlog50Library library;
    vardin::ConversionSettings settings = StubWindow(database, "", records).ReadSettings();
    settings.MyCall = "JA1ZLO";
    settings.ContestRules = "ALLJA";
    settings.ContestCategory = "XAM";
    settings.Summary.Name = settings.Summary.Address = settings.Summary.Signature = "JA1ZLO";
    settings.Summary.Email = "ja1zlo@example.jp";
    settings.Summary.Power = "100";
    vardin::PreviewProgress progress;
    const std::optional<vardin::Preview> preview =
        vardin::BuildPreview(settings, library, progress, nullptr, &format);
    if (!preview || !preview->file || preview->file->qsos.Count() != records) {
        std::fprintf(stderr, "the %s preview did not hold every QSO's lines\n",
                     std::string(format.name).c_str());
        std::exit(2);
    }
    return static_cast<double>(preview->Bytes()) / records;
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
    // A real event loop with a window to repaint, on the offscreen platform
    // so the benchmark runs anywhere.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int argc = 1;
    char name[] = "bench_conversion";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("running"));
    label.show();
    QCoreApplication::processEvents();

    const long rssBefore = PeakRssKiB();
    const std::string output = (folder / (extended ? "bench.ZLOX" : "bench.ZLO")).string();
    Times floor{1e300};
    Times run{1e300};
    Times qtEvery{1e300};
    Times qtGated{1e300};
    Times convert{1e300};
    Times convertYield{1e300};
    PreviewTimes preview{{1e300}};
    // Alternate, and keep the best of each, so neither gains from the order.
    for (int rep = 0; rep < reps; ++rep) {
        floor = Best(
            floor, TimeFloor((folder / (extended ? "floor.ZLOX" : "floor.ZLO")).string(), records));
        run = Best(run, TimeRun(database, output, records));
        qtGated = Best(qtGated, TimeRun(database, output, records, Events::Gated));
        qtEvery = Best(qtEvery, TimeRun(database, output, records, Events::EveryRecord));
        convert = Best(convert, TimeReadAndConvert(database, records, false));
        convertYield = Best(convertYield, TimeReadAndConvert(database, records, true));
        const PreviewTimes previewed = TimePreview(database, records);
        if (previewed.times.wall < preview.times.wall) {
            preview = previewed;
        }
    }
    const long rssTimed = PeakRssKiB();
    double textBytes[3] = {};
    const char* const textFormats[] = {"bench.txt", "bench.cbr", "bench.adi"};
    for (int i = 0; i < 3; ++i) {
        textBytes[i] = TextPreviewBytes(database, records, vardin::LogFormatNamed(textFormats[i]));
    }
    fs::remove(database);
    const double perRecord = 1e6 / records;
    // Other processes on the machine stretch wall time; CPU time shows the
    // run's own cost.
    const auto cpu = [](const Times& t) { return t.user + t.system; };
    std::printf(
        "%9u records%s\n"
        "  floor %7.3f us/record wall, %7.3f CPU (user %.3f, kernel %.3f)\n"
        "  run   %7.3f us/record wall, %7.3f CPU (user %.3f, kernel %.3f)\n"
        "  ratio %.3f wall, %.3f CPU\n"
        "  with Qt events as the window paces them: %.3f us/record, ratio %.3f wall, %.3f CPU\n"
        "  with Qt events after every record:       %.3f us/record, ratio %.3f wall, %.3f CPU\n"
        "  of which read + convert %.3f us/record wall, with the paced yield %.3f\n"
        "  preview %.3f us/record wall, %.3f of the floor (at most 0.2), %.1f bytes a QSO\n"
        "  preview keeping the file's lines: e-log %.1f, Cabrillo %.1f, ADIF %.1f bytes a QSO\n"
        "  peak RSS %ld KiB (%ld KiB before the timed part, %ld KiB after it)\n",
        records, extended ? " (.ZLOX runs)" : "", floor.wall * perRecord, cpu(floor) * perRecord,
        floor.user * perRecord, floor.system * perRecord, run.wall * perRecord,
        cpu(run) * perRecord, run.user * perRecord, run.system * perRecord, run.wall / floor.wall,
        cpu(run) / cpu(floor), qtGated.wall * perRecord, qtGated.wall / floor.wall,
        cpu(qtGated) / cpu(floor), qtEvery.wall * perRecord, qtEvery.wall / floor.wall,
        cpu(qtEvery) / cpu(floor), convert.wall * perRecord, convertYield.wall * perRecord,
        preview.times.wall * perRecord, preview.times.wall / floor.wall, preview.bytesPerQso,
        textBytes[0], textBytes[1], textBytes[2], PeakRssKiB(), rssBefore, rssTimed);
    std::fflush(stdout);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: bench_conversion [--folder DIR] [--reps R] [--zlox] [RECORDS ...]\n"
                 "  RECORDS: whole numbers from 1 to 100000000 (default 100000 1000000)\n");
    return 2;
}

// A whole number from `low` to `high`, the whole text and nothing else.
std::optional<long> WholeNumber(const char* text, long low, long high) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) {
        return std::nullopt;
    }
    return value;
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
            const std::optional<long> value = WholeNumber(argv[++i], 1, 100);
            if (!value) {
                return Usage();
            }
            reps = static_cast<int>(*value);
        } else if (arg == "--zlox") {
            extended = true;
        } else if (const std::optional<long> value = WholeNumber(argv[i], 1, 100000000)) {
            sizes.push_back(static_cast<std::uint32_t>(*value));
        } else {
            return Usage();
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
