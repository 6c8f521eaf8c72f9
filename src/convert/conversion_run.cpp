#include "convert/conversion_run.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "convert/convert_record.h"
#include "convert/log_format.h"
#include "convert/qso_period.h"
#include "convert/run_notes.h"
#include "convert/run_pacer.h"
#include "formats/hamlog_context.h"
#include "formats/hamlog_reader.h"
#include "formats/zlo_record.h"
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
constexpr const char* kStoppedText = "変換を中止しました（";
constexpr const char* kStoppedSuffix = "件変換済み）";
constexpr const char* kNotesOfWrittenText = "書き込んだレコードについての注意:";

int UtcYear(std::chrono::system_clock::time_point now) {
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(now)};
    return static_cast<int>(date.year());
}

// `upperWord` is the search word already upper-cased, once for the run.
bool PassesFilter(const ConversionSettings& settings, const SjisString& upperWord,
                  const HamlogRecordFields& fields) {
    if (settings.SearchWord.empty() || (settings.SearchSel != 0 && settings.SearchSel != 1)) {
        return true;
    }
    const SjisString& remarks = settings.SearchSel == 0 ? fields.Rmks1 : fields.Rmks2;
    return Pos(upperWord, UpperCase(remarks)) >= 1;
}

// How many record numbers the notes name of each kind.
constexpr std::size_t kNamedRecords = 5;

void NoteSkipped(std::int32_t& count, std::vector<std::int32_t>& first, std::int32_t number) {
    ++count;
    if (first.size() < kNamedRecords) {
        first.push_back(number);
    }
}

// The loop over an open database: fills in `result`'s outcome and counts.
// The status line already tells of a failure, and `failure` may hold what
// the error box should add. `current` follows the record being looked at, for
// the report of a record that cannot be converted. A stop request is taken
// between two records, so the file holds whole ones.
void ConvertRange(ConversionWindow& window, HamlogReader& reader,
                  const ConversionSettings& settings, const SjisString& outputPath,
                  LogFormat& format, std::int32_t& current, QsoTally& tally, Utf8String& failure,
                  RunResult& result) {
    const RecordSpan range = RecordRange(settings);
    const std::int32_t total = reader.RecordCount();
    const SjisString upperWord = UpperCase(settings.SearchWord);
    const RecordRules rules(settings);
    const BandLookup band = [&reader](const SjisString& frequency) {
        return reader.Band(frequency);
    };
    LogFilePath logFile(outputPath);
    const std::int32_t length = format.RecordSize();
    std::int32_t& count = result.converted;
    RunPacer pacer(std::min<std::int64_t>(range.last, total), window.PaceTime());
    // 64 bits so that a range ending at the largest number still ends.
    for (std::int64_t number = range.first; number <= range.last && number <= total; ++number) {
        if (window.StopRequested()) {
            window.SetStatusText(kStoppedText + std::to_string(count) + kStoppedSuffix);
            result.outcome = RunOutcome::Stopped;
            return;
        }
        current = static_cast<std::int32_t>(number);
        const RunPacer::Clock::time_point stepTime = window.PaceTime();
        pacer.Step(window, number, stepTime);
        const HamlogRecordFields* fields = reader.Read(current);
        if (fields == nullptr) {
            // Deleted records are meant to be left out; any other is told.
            const std::int32_t why = reader.ReadResult();
            if (why == HAMLOG50_RECORD_DELETED) {
                ++result.deleted;
            } else if (why == HAMLOG50_RECORD_MISSING) {
                NoteSkipped(result.missing, result.firstMissing, current);
            } else {
                NoteSkipped(result.unreadable, result.firstUnreadable, current);
            }
            continue;
        }
        if (!PassesFilter(settings, upperWord, *fields)) {
            ++result.skippedBySearch;
            continue;
        }
        if (!InPeriod(settings.Period, *fields)) {
            ++result.outsidePeriod;
            continue;
        }
        if (count == 0) {
            const std::span<const std::uint8_t> header = format.Header(settings);
            const std::int32_t written =
                WriteLogRecord(logFile, window, header.data(), length, 0, &failure);
            if (written == kWriteFailed) {
                window.SetStatusText(kCreateFailedText);
                result.outcome = RunOutcome::CreateFailed;
                return;
            }
            if (written == kOverwriteDeclined) {
                window.SetStatusText(kCancelledText);
                result.outcome = RunOutcome::OverwriteDeclined;
                return;
            }
        }
        const std::span<const std::uint8_t> record = format.Qso(*fields, rules, count + 1, band);
        if (WriteLogRecord(logFile, window, record.data(), length, count + 1, &failure,
                           format.CountAt()) == kWriteFailed) {
            window.SetStatusText(kWriteFailedText);
            result.outcome = RunOutcome::WriteFailed;
            return;
        }
        ++count;
        tally.Add(*fields, record, format.Kind(), current);
        window.ProcessPendingEvents();
        pacer.EventsProcessed(stepTime);
    }
    NoteRecordsPastCount(reader, total, range.first, range.last, result);
    result.outcome = RunOutcome::Converted;
}

}  // namespace

RecordSpan RecordRange(const ConversionSettings& settings) {
    RecordSpan range{ParseLeadingInt(settings.RecordStart), ParseLeadingInt(settings.RecordEnd)};
    range.first = std::max(range.first, 1);
    range.last = std::max(range.last, 1);
    if (range.first > range.last) {
        std::swap(range.first, range.last);
    }
    return range;
}

SjisString ProposedOutputName(const ConversionSettings& settings,
                              std::chrono::system_clock::time_point now) {
    if (!settings.AutoFilename) {
        return settings.OutputFilename;
    }
    const PathParts parts = SplitPath(settings.OutputFilename);
    char year[16];
    std::snprintf(year, sizeof year, "%4d_", UtcYear(now));
    return parts.drive + parts.directory + year + settings.ContestName + "." +
           SjisString(kDefaultLogFormat.suffix);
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

Utf8String CannotOpenDatabaseMessage(std::string_view sjisDatabasePath, std::int32_t result) {
    const char* cause = "開けません";
    if (result == HAMLOG50_NOT_FOUND) {
        cause = "見つかりません";
    } else if (result == HAMLOG50_NOT_READABLE) {
        cause = "読み取りが許可されていません";
    } else if (result == HAMLOG50_NOT_A_TABLE) {
        cause = "HAMLOGのデータベースではありません";
    } else if (result == HAMLOG50_NOT_REGULAR_FILE) {
        cause = "通常のファイルではありません: not a regular file";
    }
    return Utf8String(kCannotOpenText) + ": " + SjisToUtf8Lossy(sjisDatabasePath) + "（" + cause +
           "）";
}

namespace {

bool SameFile(const Utf8String& a, const Utf8String& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

Utf8String FolderOfPath(const Utf8String& path) {
    const std::size_t slash = path.rfind('/');
    return slash == Utf8String::npos ? Utf8String(".")
           : slash == 0              ? Utf8String("/")
                                     : path.substr(0, slash);
}

// The folders a database file of `folder` lies in: the folder itself, and,
// for each name there the library would take for the database that is a
// link, the folder the link leads to. A log written there under the
// database's name in any case would be found in its place by a later run on
// that folder.
std::vector<Utf8String> DatabaseFolders(const Utf8String& folder) {
    std::vector<Utf8String> folders{folder};
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return folders;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (!EqualsIgnoringCase(entry->d_name, "HAMLOG.HDB")) {
            continue;
        }
        if (char* real = ::realpath((folder + "/" + entry->d_name).c_str(), nullptr)) {
            folders.push_back(FolderOfPath(real));
            std::free(real);
        }
    }
    ::closedir(listing);
    return folders;
}

// True when `output` is a file of `folder` the library would take for the
// database: a name that matches it in any case, there or not yet, or another
// name of such a file.
bool IsDatabaseNameIn(const Utf8String& output, const Utf8String& folder) {
    const std::size_t slash = output.rfind('/');
    const Utf8String name = slash == Utf8String::npos ? output : output.substr(slash + 1);
    if (EqualsIgnoringCase(name, "HAMLOG.HDB") && SameFile(FolderOfPath(output), folder)) {
        return true;
    }
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(listing)) {
        if (EqualsIgnoringCase(entry->d_name, "HAMLOG.HDB") &&
            SameFile(output, folder + "/" + entry->d_name)) {
            found = true;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

}  // namespace

bool IsDatabaseFile(std::string_view sjisOutput, std::string_view sjisDatabasePath) {
    const std::optional<Utf8String> output = FileSystemPath(sjisOutput);
    const std::optional<Utf8String> folder = FileSystemPath(FolderPart(sjisDatabasePath));
    if (!output) {
        return false;  // no file can be written under that name
    }
    if (const std::optional<Utf8String> database = FileSystemPath(sjisDatabasePath);
        database && SameFile(*output, *database)) {
        return true;
    }
    if (!folder) {
        return false;
    }
    // The library finds the database whatever the case of its name: neither
    // another name for a file it would find, nor a name it would find in
    // place of the database later, may be written; in the folder named, nor
    // in the one the database really lies in when the name is a link.
    const std::vector<Utf8String> folders = DatabaseFolders(folder->empty() ? "/" : *folder);
    return std::any_of(folders.begin(), folders.end(), [&output](const Utf8String& place) {
        return IsDatabaseNameIn(*output, place);
    });
}

Utf8String JoinedNotes(const std::vector<Utf8String>& notes) {
    Utf8String joined;
    for (const Utf8String& note : notes) {
        if (!joined.empty()) {
            joined += "\n";
        }
        joined += note;
    }
    return joined;
}

RunResult RunConversion(ConversionWindow& window, HamlogAccess& library, QsoIdStart ids) {
    RunResult result;
    const ConversionSettings settings = window.ReadSettings();
    if (const std::optional<Utf8String> refusal = SettingsRefusal(settings)) {
        window.ShowErrorBox(*refusal);
        result.outcome = RunOutcome::SettingsRefused;
        return result;
    }
    const std::optional<SjisString> confirmed =
        window.ShowSaveDialog(ProposedOutputName(settings, window.Now()));
    if (!confirmed) {
        result.outcome = RunOutcome::Cancelled;
        return result;
    }
    // Both would lose a file the user keeps: refused before anything changes.
    result.outcome = RunOutcome::NameRefused;
    if (IsBackupName(*confirmed)) {
        window.ShowErrorBox(BackupNameMessage(*confirmed));
        return result;
    }
    if (IsDatabaseFile(*confirmed, settings.DatabasePath)) {
        window.ShowErrorBox(SjisToUtf8Lossy(*confirmed) +
                            " はHAMLOGのデータベースです。別の名前を指定して下さい");
        return result;
    }
    window.SetStatusText("");
    window.SetOutputFilename(*confirmed);
    window.SetRunning(true);

    // Without a database path the folder part is empty and the base path would
    // name the file system's root: there is no database to open.
    std::optional<HamlogReader> reader;
    if (!settings.DatabasePath.empty()) {
        reader.emplace(library, FolderPart(settings.DatabasePath) + "/HAMLOG");
    }
    const std::int32_t opened = reader ? reader->OpenResult() : HAMLOG50_NOT_FOUND;
    if (opened != 0) {
        window.SetStatusText(kCannotOpenText);
        window.SetRunning(false);
        window.ShowErrorBox(CannotOpenDatabaseMessage(settings.DatabasePath, opened));
        result.outcome = RunOutcome::DatabaseNotOpened;
        return result;
    }

    // The name the user confirmed chooses the format, once for the run.
    const std::unique_ptr<LogFormat> format = LogFormatFor(LogFormatNamed(*confirmed), ids);
    std::int32_t current = 0;
    QsoTally tally;
    Utf8String failure;
    try {
        ConvertRange(window, *reader, settings, *confirmed, *format, current, tally, failure,
                     result);
    } catch (const ConversionError&) {
        // The records before stay in the file; the status line names the
        // record to mend, the error box the rethrow leads to says why.
        reader.reset();
        window.SetStatusText("レコード番号 " + std::to_string(current) + " で変換を中止しました");
        window.SetRunning(false);
        throw;
    } catch (...) {
        // Anything else must not leave the database open or the window disabled.
        reader.reset();
        window.SetRunning(false);
        throw;
    }
    reader.reset();
    if (result.outcome == RunOutcome::Converted) {
        window.SetStatusText(result.converted > 0
                                 ? std::to_string(result.converted) + kConvertedSuffix
                                 : Utf8String(kNothingFoundText));
    }
    window.SetRunning(false);
    const std::string_view memo =
        CutAtCharBoundaryView(TrimRightView(settings.Memo), zlo::kMemoRoom);
    result.notes = AfterRunNotes(result, tally, memo, format->Kind());
    if (auto note = PlaceholderCallNote(result.converted, settings.MyCall)) {
        result.notes.push_back(std::move(*note));
    }
    if (auto note = CutFixedSentNote(result.converted, settings)) {
        result.notes.push_back(std::move(*note));
    }
    if (!failure.empty()) {
        // After a failed run the notes are no report of success: they follow
        // the error, as the notes of the records that were written.
        if (result.outcome != RunOutcome::Converted && !result.notes.empty()) {
            failure += "\n\n" + Utf8String(kNotesOfWrittenText) + "\n" + JoinedNotes(result.notes);
        }
        window.ShowErrorBox(failure);
    }
    return result;
}

bool KeptBySearch(const ConversionSettings& settings, const SjisString& upperWord,
                  const HamlogRecordFields& fields) {
    return PassesFilter(settings, upperWord, fields);
}

}  // namespace vardin
