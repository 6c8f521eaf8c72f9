#include "convert/conversion_run.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

#include "convert/convert_record.h"
#include "convert/run_pacer.h"
#include "convert/zlox_file.h"
#include "formats/hamlog_context.h"
#include "formats/zlo_record.h"
#include "formats/zlox_record.h"
#include "text/paths.h"

namespace vardin {
namespace {

constexpr const char* kCreateFailedText = "ファイル作成エラー(1)";
constexpr const char* kCancelledText = "変換を中止しました";
constexpr const char* kWriteFailedText = "ファイル書き込みエラー";
constexpr const char* kCannotOpenText = "HAMLOGデータベースを開けません";
constexpr const char* kConvertedSuffix = "件変換 ※zLogにて補完処理が必要です";
constexpr const char* kNothingFoundText = "0件変換 ※該当するデータがありません";

int UtcYear(std::chrono::system_clock::time_point now) {
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(now)};
    return static_cast<int>(date.year());
}

void DisableInputs(ConversionWindow& window) {
    window.SetBusyCursor(true);
    window.SetEnabled(ConversionWindow::Control::GroupBox2, false);
    window.SetEnabled(ConversionWindow::Control::GroupBox3, false);
    window.SetEnabled(ConversionWindow::Control::Button4, false);
}

void RestoreWindow(ConversionWindow& window) {
    window.SetBusyCursor(false);
    window.SetEnabled(ConversionWindow::Control::GroupBox2, true);
    window.SetEnabled(ConversionWindow::Control::GroupBox3, true);
    window.SetEnabled(ConversionWindow::Control::Button4, true);
    window.FocusConvertButton();
}

bool PassesFilter(const ConversionSettings& settings, const HamlogRecordFields& fields) {
    if (settings.SearchWord.empty() || (settings.SearchSel != 0 && settings.SearchSel != 1)) {
        return true;
    }
    const SjisString& remarks = settings.SearchSel == 0 ? fields.Rmks1 : fields.Rmks2;
    return Pos(UpperCase(settings.SearchWord), UpperCase(remarks)) >= 1;
}

// The .ZLOX header's count, set when the run leaves the loop however it does,
// a write failure or a record that cannot be converted included.
struct HeaderCountFix {
    ~HeaderCountFix() {
        if (!path.empty()) {
            FixExtendedHeaderCount(path);
        }
    }
    // The file written, once its header is there.
    SjisString path;
};

struct Range {
    std::int32_t first;
    std::int32_t last;
};

Range RecordRange(const ConversionSettings& settings) {
    Range range{ParseLeadingInt(settings.RecordStart), ParseLeadingInt(settings.RecordEnd)};
    if (range.first < 1) {
        range.first = 1;
    }
    if (range.last < 1) {
        range.last = 1;
    }
    if (range.first > range.last) {
        std::swap(range.first, range.last);
    }
    return range;
}

// The loop over an open database. The number of records converted, or
// nullopt when a write failed or the overwrite was declined (the status line
// then already says so). `current` follows the record being looked at, for the
// report of a record that cannot be converted.
std::optional<std::int32_t> ConvertRange(ConversionWindow& window, HamlogAccess& library,
                                         const ConversionSettings& settings, HamlogContext& context,
                                         std::int32_t& current) {
    const Range range = RecordRange(settings);
    const std::int32_t total = library.dbf_rcount(context.LibraryState());
    // The name the user confirmed chooses the format; .ZLO stays byte for byte.
    const bool extended = IsExtendedLogName(window.OutputFilename());
    const auto length = static_cast<std::int32_t>(extended ? kZloxRecordSize : kZloRecordSize);
    std::int32_t count = 0;
    ZloRecord record{};
    ZloxRecord wide{};
    HeaderCountFix countFix;
    RunPacer pacer(std::min<std::int64_t>(range.last, total), RunPacer::Clock::now());
    // 64 bits so that a range ending at the largest number still ends.
    for (std::int64_t number = range.first; number <= range.last && number <= total; ++number) {
        current = static_cast<std::int32_t>(number);
        const RunPacer::Clock::time_point stepTime = RunPacer::Clock::now();
        pacer.Step(window, number, stepTime);
        if (library.THW_readv(context.data(), current, context.data()) != 0) {
            continue;
        }
        const HamlogRecordFields fields = ReadRecordFields(context.bytes.data());
        if (!PassesFilter(settings, fields)) {
            continue;
        }
        if (count == 0) {
            record = BuildHeaderRecord(settings.MyCall, settings.ContestName);
            if (extended) {
                wide = BuildExtendedHeader(record, 0);
            }
            const std::int32_t result =
                WriteLogRecord(window, extended ? wide.data() : record.data(), length, 0);
            if (result == kWriteFailed) {
                window.SetStatusText(kCreateFailedText);
                return std::nullopt;
            }
            if (result == kOverwriteDeclined) {
                window.SetStatusText(kCancelledText);
                return std::nullopt;
            }
            if (extended) {
                countFix.path = window.OutputFilename();
            }
        }
        ++count;
        record = ConvertRecord(fields, settings, count, library);
        if (extended) {
            wide = BuildExtendedRecord(record, fields.Mode, fields.Freq);
        }
        if (WriteLogRecord(window, extended ? wide.data() : record.data(), length, count) ==
            kWriteFailed) {
            window.SetStatusText(kWriteFailedText);
            return std::nullopt;
        }
        window.ProcessPendingEvents();
        std::this_thread::yield();
        pacer.EventsProcessed(stepTime);
    }
    return count;
}

}  // namespace

SjisString ProposedOutputName(const ConversionSettings& settings,
                              std::chrono::system_clock::time_point now) {
    if (!settings.AutoFilename) {
        return settings.OutputFilename;
    }
    const PathParts parts = SplitPath(settings.OutputFilename);
    char year[16];
    std::snprintf(year, sizeof year, "%4d_", UtcYear(now));
    return parts.drive + parts.directory + year + settings.ContestName + ".ZLO";
}

void RunConversion(ConversionWindow& window, HamlogAccess& library) {
    const ConversionSettings settings = window.ReadSettings();
    const std::optional<SjisString> confirmed =
        window.ShowSaveDialog(ProposedOutputName(settings, window.Now()));
    if (!confirmed) {
        return;
    }
    window.SetStatusText("");
    window.SetOutputFilename(*confirmed);
    DisableInputs(window);

    HamlogContext context;
    const SjisString basePath = FolderPart(settings.DatabasePath) + "/HAMLOG";
    // Without a database path the folder part is empty and the base path would
    // name the file system's root: there is no database to open.
    if (settings.DatabasePath.empty() ||
        library.HamlogOpen(0, context.data(), basePath.c_str(), 1) != 0) {
        window.SetStatusText(kCannotOpenText);
        RestoreWindow(window);
        return;
    }

    std::int32_t current = 0;
    std::optional<std::int32_t> converted;
    try {
        converted = ConvertRange(window, library, settings, context, current);
    } catch (const ConversionError&) {
        // The records before stay in the file; the status line names the
        // record to mend, the error box the rethrow leads to says why.
        library.HamlogClose(context.data(), 0);
        window.SetStatusText("レコード番号 " + std::to_string(current) + " で変換を中止しました");
        RestoreWindow(window);
        throw;
    } catch (...) {
        // Anything else must not leave the database open or the window disabled.
        library.HamlogClose(context.data(), 0);
        RestoreWindow(window);
        throw;
    }
    library.HamlogClose(context.data(), 0);
    if (converted) {
        window.SetStatusText(*converted > 0 ? std::to_string(*converted) + kConvertedSuffix
                                            : Utf8String(kNothingFoundText));
    }
    RestoreWindow(window);
}

}  // namespace vardin
