#include "convert/conversion_run.h"

#include <dirent.h>
#include <sys/stat.h>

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
#include "hamlog50/hamlog50.h"
#include "text/codepage.h"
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

// How many of the QSOs written hold UTC and how many Japan time, as HAMLOG
// marks each time ("hh:mmU" or "hh:mmJ").
struct TimeZoneCounts {
    std::int32_t utc = 0;
    std::int32_t japan = 0;

    void Add(const HamlogRecordFields& fields) {
        const SjisString time = TrimRight(fields.Time);
        if (!time.empty() && time.back() == 'U') {
            ++utc;
        } else if (!time.empty() && time.back() == 'J') {
            ++japan;
        }
    }
};

bool SameAsciiLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && UpperCase(a) == UpperCase(b);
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
                                         std::int32_t& current, TimeZoneCounts& zones) {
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
        zones.Add(fields);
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

std::optional<Utf8String> SettingsRefusal(const ConversionSettings& settings) {
    if (settings.Power < 0 || settings.Power > 3) {
        return "Pwr が選択されていません。P, L, M, H のどれかを選んで下さい";
    }
    const std::int32_t transmitter = ParseLeadingInt(settings.TxNumber);
    if (transmitter < 0 || transmitter > 15) {
        return "TX# は 0～15 の数字で指定して下さい";
    }
    return std::nullopt;
}

std::optional<Utf8String> MixedTimeZonesMessage(std::int32_t utcCount, std::int32_t japanCount) {
    if (utcCount == 0 || japanCount == 0) {
        return std::nullopt;
    }
    return "変換したQSOには UTC の時刻が " + std::to_string(utcCount) + " 件、日本時間の時刻が " +
           std::to_string(japanCount) +
           " 件あります。zLogでは時刻がそのまま表示されるため、一方のグループは9時間ずれて見えます";
}

Utf8String CannotOpenDatabaseMessage(std::string_view sjisDatabasePath, std::int32_t result) {
    const char* cause = "開けません";
    if (result == HAMLOG50_NOT_FOUND) {
        cause = "見つかりません";
    } else if (result == HAMLOG50_NOT_READABLE) {
        cause = "読み取りが許可されていません";
    } else if (result == HAMLOG50_NOT_A_TABLE) {
        cause = "HAMLOGのデータベースではありません";
    }
    return Utf8String(kCannotOpenText) + ": " + SjisToUtf8Lossy(sjisDatabasePath) + "（" + cause +
           "）";
}

bool IsDatabaseFile(std::string_view sjisOutput, std::string_view sjisDatabasePath) {
    const std::optional<Utf8String> output = FileSystemPath(sjisOutput);
    struct stat outputStatus {};
    if (!output || ::stat(output->c_str(), &outputStatus) != 0) {
        return false;  // what is not there yet cannot be the database
    }
    const auto isOutput = [&](const Utf8String& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 && status.st_dev == outputStatus.st_dev &&
               status.st_ino == outputStatus.st_ino;
    };
    if (const std::optional<Utf8String> database = FileSystemPath(sjisDatabasePath);
        database && isOutput(*database)) {
        return true;
    }
    // The library finds the file whatever the case of its name.
    const std::optional<Utf8String> folder = FileSystemPath(FolderPart(sjisDatabasePath));
    DIR* listing = folder ? ::opendir(folder->c_str()) : nullptr;
    if (listing == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(listing)) {
        if (SameAsciiLetters(entry->d_name, "HAMLOG.HDB") &&
            isOutput(*folder + "/" + entry->d_name)) {
            found = true;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

void RunConversion(ConversionWindow& window, HamlogAccess& library) {
    const ConversionSettings settings = window.ReadSettings();
    if (const std::optional<Utf8String> refusal = SettingsRefusal(settings)) {
        window.ShowErrorBox(*refusal);
        return;
    }
    const std::optional<SjisString> confirmed =
        window.ShowSaveDialog(ProposedOutputName(settings, window.Now()));
    if (!confirmed) {
        return;
    }
    // Both would lose a file the user keeps: refused before anything changes.
    if (IsBackupName(*confirmed)) {
        window.ShowErrorBox(BackupNameMessage(*confirmed));
        return;
    }
    if (IsDatabaseFile(*confirmed, settings.DatabasePath)) {
        window.ShowErrorBox(SjisToUtf8Lossy(*confirmed) +
                            " はHAMLOGのデータベースです。別の名前を指定して下さい");
        return;
    }
    window.SetStatusText("");
    window.SetOutputFilename(*confirmed);
    DisableInputs(window);

    HamlogContext context;
    const SjisString basePath = FolderPart(settings.DatabasePath) + "/HAMLOG";
    // Without a database path the folder part is empty and the base path would
    // name the file system's root: there is no database to open.
    const std::int32_t opened = settings.DatabasePath.empty()
                                    ? HAMLOG50_NOT_FOUND
                                    : library.HamlogOpen(0, context.data(), basePath.c_str(), 1);
    if (opened != 0) {
        window.SetStatusText(kCannotOpenText);
        RestoreWindow(window);
        window.ShowErrorBox(CannotOpenDatabaseMessage(settings.DatabasePath, opened));
        return;
    }

    std::int32_t current = 0;
    std::optional<std::int32_t> converted;
    TimeZoneCounts zones;
    try {
        converted = ConvertRange(window, library, settings, context, current, zones);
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
    if (const std::optional<Utf8String> mixed = MixedTimeZonesMessage(zones.utc, zones.japan)) {
        window.ShowInformation(*mixed);
    }
}

}  // namespace vardin
