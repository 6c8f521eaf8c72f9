#include "convert/conversion_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "convert/contest_score.h"
#include "convert/convert_record.h"
#include "convert/log_format.h"
#include "convert/qso_period.h"
#include "convert/record_walk.h"
#include "convert/run_notes.h"
#include "formats/hamlog_context.h"
#include "formats/hamlog_reader.h"
#include "formats/zlo_record.h"
#include "places/hamlog_database.h"
#include "text/codepage.h"
#include "text/paths.h"
#include "text/utf8_paths.h"

namespace vardin {
namespace {

int UtcYear(std::chrono::system_clock::time_point now) {
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(now)};
    return static_cast<int>(date.year());
}

Message Status(MessageKind kind, std::int64_t count = 0) {
    return {.kind = kind, .count = count};
}

// The run's part of the walk: each record built is appended to the file, the
// header before the first. The status line tells of a failure, and `failure`
// may hold what the error box should add.
class WriteRecords final : public RecordVisitor {
public:
    WriteRecords(ConversionWindow& window, const ConversionSettings& settings, LogFormat& format,
                 const SjisString& outputPath, std::optional<Message>& failure, RunResult& result,
                 FileWrites& writes)
        : window_(window),
          settings_(settings),
          format_(format),
          file_(outputPath),
          failure_(failure),
          result_(result),
          writes_(writes) {}

    PaceTarget& Pace() override { return window_; }
    std::chrono::steady_clock::time_point PaceTime() const override { return window_.PaceTime(); }
    bool StopRequested() override { return window_.StopRequested(); }
    bool YieldsAfterEachRecord() const override { return true; }

    bool Begin() override {
        began_ = true;
        if (format_.Facts().wholeText) {
            return true;  // written whole by Finish
        }
        const std::span<const std::uint8_t> header = format_.Header(settings_);
        return Create(header.data(), header.size());
    }
    // A format written whole: its file, once every QSO is in it. True when
    // there is nothing to write or it is written.
    bool Finish() {
        if (!began_ || !format_.Facts().wholeText) {
            return true;
        }
        const std::string whole = format_.Whole();
        return Create(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size());
    }
    bool Keep(const ConvertedQso& qso) override {
        const std::span<const std::uint8_t> record = format_.Encode(qso);
        if (!format_.Facts().wholeText &&
            WriteLogRecord(file_, window_, record.data(), static_cast<std::int32_t>(record.size()),
                           qso.serial, &failure_, format_.CountAt(), writes_) == kWriteFailed) {
            return Fail(RunOutcome::WriteFailed, MessageKind::WriteFailed);
        }
        if (scorer_) {
            scorer_->Add(ContestQsoOf(qso));
        }
        return true;
    }
    // The contest chosen scores each QSO written.
    void Score(const ChosenContest& chosen) {
        scorer_.emplace(chosen.rules, chosen.Category(), chosen.coefficient);
    }
    std::optional<contest::Score> Scored() const {
        return scorer_ ? std::optional<contest::Score>(scorer_->Result()) : std::nullopt;
    }

private:
    // The new file with its first bytes, the old one kept as the backup.
    bool Create(const std::uint8_t* bytes, std::size_t size) {
        const std::int32_t written =
            WriteLogRecord(file_, window_, bytes, static_cast<std::int32_t>(size), 0, &failure_,
                           std::nullopt, writes_);
        if (written == kWriteFailed) {
            return Fail(RunOutcome::CreateFailed, MessageKind::CreateFailed);
        }
        if (written == kOverwriteDeclined) {
            return Fail(RunOutcome::OverwriteDeclined, MessageKind::OverwriteDeclined);
        }
        return true;
    }
    bool Fail(RunOutcome outcome, MessageKind status) {
        window_.SetStatus(Status(status));
        result_.outcome = outcome;
        return false;
    }

    ConversionWindow& window_;
    const ConversionSettings& settings_;
    LogFormat& format_;
    LogFilePath file_;
    std::optional<Message>& failure_;
    RunResult& result_;
    FileWrites& writes_;
    std::optional<contest::Scorer> scorer_;
    bool began_ = false;
};

// Counts what the run would write, keeping nothing: where ZlogVersion is
// unset, whether any QSO would be written differently for the two zLogs.
// The window keeps answering, but its progress is the run's own: this pass
// shows none.
class CountRecords final : public RecordVisitor, public PaceTarget {
public:
    explicit CountRecords(ConversionWindow& window) : window_(window) {}

    PaceTarget& Pace() override { return *this; }
    std::chrono::steady_clock::time_point PaceTime() const override { return window_.PaceTime(); }
    bool StopRequested() override { return window_.StopRequested(); }
    bool Keep(const ConvertedQso&) override { return true; }
    bool YieldsAfterEachRecord() const override { return true; }

    void ShowProgress(std::int64_t, std::int64_t) override {}
    void ProcessPendingEvents() override { window_.ProcessPendingEvents(); }

private:
    ConversionWindow& window_;
};

// The QSOs of the run that zLog 2 and zLog 3 would be given differently,
// as a ZlogVersionsDiffer note; nullopt when there are none. A record the
// run would stop on ends the count: the records before it are all it writes.
std::optional<Message> ZlogsDiffer(ConversionWindow& window, HamlogReader& reader,
                                   const ConversionSettings& settings, const LogFormatFacts& format,
                                   bool& stopped) {
    CountRecords visitor(window);
    // A maker of its own: the run's counts what the run writes.
    const std::unique_ptr<LogFormat> maker = LogFormatFor(format);
    RecordWalk walk(reader, settings, *maker);
    try {
        stopped = walk.Run(visitor) == WalkEnd::Stopped;
    } catch (const ConversionError&) {
    }
    for (const Message& note : walk.Report().notes) {
        if (note.kind == MessageKind::ZlogVersionsDiffer) {
            return note;
        }
    }
    return std::nullopt;
}

// Every QSO kept handed to the format, nothing shown or written.
class EncodeRecords final : public RecordVisitor, public PaceTarget {
public:
    EncodeRecords(LogFormat& format, const std::function<bool()>& stopped)
        : format_(format), stopped_(stopped) {}

    PaceTarget& Pace() override { return *this; }
    std::chrono::steady_clock::time_point PaceTime() const override {
        return std::chrono::steady_clock::now();
    }
    bool StopRequested() override { return stopped_ && stopped_(); }
    bool Keep(const ConvertedQso& qso) override {
        format_.Encode(qso);
        if (scorer_) {
            scorer_->Add(ContestQsoOf(qso));
        }
        return true;
    }
    void ShowProgress(std::int64_t, std::int64_t) override {}
    void ProcessPendingEvents() override {}
    // The contest chosen scores each QSO, as the run's would.
    void Score(const ChosenContest& chosen) {
        scorer_.emplace(chosen.rules, chosen.Category(), chosen.coefficient);
    }
    std::optional<contest::Score> Scored() const {
        return scorer_ ? std::optional<contest::Score>(scorer_->Result()) : std::nullopt;
    }

private:
    LogFormat& format_;
    const std::function<bool()>& stopped_;
    std::optional<contest::Scorer> scorer_;
};

}  // namespace

std::optional<std::string> WholeFileText(const ConversionSettings& settings, HamlogAccess& library,
                                         const LogFormatFacts& facts,
                                         std::chrono::system_clock::time_point now,
                                         const std::function<bool()>& stopped, Message& failure,
                                         WholeFileReport* report) {
    std::optional<ChosenContest> chosen;
    try {
        chosen = ChooseContest(settings, ContestFoldersFor(settings));
    } catch (const MessageError& error) {
        failure = error.message();
        return std::nullopt;
    }
    const std::unique_ptr<LogFormat> format = LogFormatFor(facts);
    if (const std::optional<Message> refusal =
            format->Prepare({settings, chosen ? &*chosen : nullptr, now})) {
        failure = *refusal;
        return std::nullopt;
    }
    std::optional<HamlogReader> reader;
    Cause cause;
    if (!OpenHamlogDatabase(reader, library, settings.DatabasePath, &cause)) {
        failure = CannotOpenDatabase(settings.DatabasePath, cause);
        return std::nullopt;
    }
    RecordWalk walk(*reader, settings, *format);
    EncodeRecords visitor(*format, stopped);
    if (chosen && report != nullptr) {
        visitor.Score(*chosen);
    }
    try {
        if (walk.Run(visitor) != WalkEnd::Walked) {
            failure = Message{.kind = MessageKind::StoppedBetweenRecords};
            return std::nullopt;
        }
    } catch (const ConversionError& error) {
        failure = error.message();
        return std::nullopt;
    }
    if (report != nullptr) {
        report->walk = walk.Report();
        report->score = visitor.Scored();
    }
    return format->Whole();
}

void ConversionWindow::ShowProgress(std::int64_t number, std::int64_t lastNumber) {
    SetStatus({.kind = MessageKind::Progress, .count = number, .other = lastNumber});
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
           SjisString(DefaultLogFormat().suffix);
}

std::optional<Message> SettingsRefusal(const ConversionSettings& settings) {
    if (settings.Power < 0 || settings.Power > 3) {
        return Message{.kind = MessageKind::PowerNotChosen};
    }
    const std::int32_t transmitter = ParseLeadingInt(settings.TxNumber);
    if (transmitter < 0 || transmitter > kHighestTxNumber) {
        return Message{.kind = MessageKind::TxNumberOutOfRange, .count = kHighestTxNumber};
    }
    return std::nullopt;
}

Message CannotOpenDatabase(std::string_view sjisDatabasePath, const Cause& cause) {
    return {.kind = MessageKind::DatabaseNotOpened,
            .path = SjisToUtf8Lossy(sjisDatabasePath),
            .cause = cause};
}

namespace {

// The folders a database file of `folder` lies in: the folder itself, and,
// for each name there the library would take for the database that is a
// link, the folder the link leads to. A log written there under the
// database's name in any case would be found in its place by a later run on
// that folder.
std::vector<Utf8String> DatabaseFolders(const Utf8String& folder) {
    std::vector<Utf8String> folders{folder};
    for (const Utf8String& name : DatabaseNamesIn(folder)) {
        if (const Utf8String real = RealPath(folder + "/" + name); !real.empty()) {
            folders.push_back(FolderOf(real));
        }
    }
    return folders;
}

// True when `output` is a file of `folder` the library would take for the
// database: a name that matches it in any case, there or not yet, or another
// name of such a file.
bool IsDatabaseNameIn(const Utf8String& output, const Utf8String& folder) {
    if (IsDatabaseName(NameOf(output)) && SameFile(FolderOf(output), folder)) {
        return true;
    }
    const std::vector<Utf8String> names = DatabaseNamesIn(folder);
    return std::any_of(names.begin(), names.end(), [&](const Utf8String& name) {
        return SameFile(output, folder + "/" + name);
    });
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

std::optional<MessageKind> OutputNameRefusal(std::string_view sjisOutput) {
    const std::string_view name = sjisOutput.substr(sjisOutput.rfind('/') + 1);
    const std::string upper = UpperCase(name);
    if (upper == "VARDIN.INI") {
        return MessageKind::OutputIsSettingsFile;
    }
    if (upper.size() > 11 && upper.starts_with("VARDIN.") && upper.ends_with(".INI")) {
        return MessageKind::OutputIsSettingsSet;
    }
    // The library takes any case of the name, and the first it meets: a log
    // of that name beside another folder's database could take its place.
    if (IsDatabaseName(name)) {
        const std::optional<Utf8String> output = FileSystemPath(sjisOutput);
        if (output && HoldsHamlogDatabase(FolderOf(*output))) {
            return MessageKind::OutputIsDatabaseName;
        }
    }
    return std::nullopt;
}

RunResult RunConversion(ConversionWindow& window, HamlogAccess& library, QsoIdStart ids,
                        FileWrites& writes) {
    RunResult result;
    ConversionSettings givenSettings = window.ReadSettings();
    if (const std::optional<Message> refusal = SettingsRefusal(givenSettings)) {
        window.ShowErrorBox(*refusal, {});
        result.outcome = RunOutcome::SettingsRefused;
        return result;
    }
    // A contest or category that cannot be used is said before anything is asked.
    std::optional<ChosenContest> chosen;
    try {
        chosen = ChooseContest(givenSettings, ContestFoldersFor(givenSettings));
    } catch (const MessageError& error) {
        window.ShowErrorBox(error.message(), {});
        result.outcome = RunOutcome::SettingsRefused;
        return result;
    }
    const std::optional<SjisString> confirmed =
        window.ShowSaveDialog(ProposedOutputName(givenSettings, window.Now()));
    if (!confirmed) {
        result.outcome = RunOutcome::Cancelled;
        return result;
    }
    // Both would lose a file the user keeps: refused before anything changes.
    result.outcome = RunOutcome::NameRefused;
    if (IsBackupName(*confirmed)) {
        window.ShowErrorBox(
            {.kind = MessageKind::OutputIsBackupName, .path = SjisToUtf8Lossy(*confirmed)}, {});
        return result;
    }
    if (IsDatabaseFile(*confirmed, givenSettings.DatabasePath)) {
        window.ShowErrorBox(
            {.kind = MessageKind::OutputIsDatabase, .path = SjisToUtf8Lossy(*confirmed)}, {});
        return result;
    }
    if (const std::optional<MessageKind> refusal = OutputNameRefusal(*confirmed)) {
        window.ShowErrorBox({.kind = *refusal, .path = SjisToUtf8Lossy(*confirmed)}, {});
        return result;
    }
    // The name the user confirmed chooses the format, once for the run; a
    // value the format must carry and lacks is said before anything changes.
    const std::unique_ptr<LogFormat> format = LogFormatFor(LogFormatNamed(*confirmed), ids);
    std::optional<Message> refusal =
        format->Prepare({givenSettings, chosen ? &*chosen : nullptr, window.Now()});
    // A summary value is the user's to give there and then; the call and the
    // contest are not, they have boxes of their own.
    if (refusal && refusal->kind == MessageKind::SummaryValueMissing &&
        refusal->otherText.starts_with("[Summary]")) {
        if (const std::optional<ConversionSettings> given =
                window.AskSummary(*refusal, givenSettings)) {
            givenSettings = *given;
            refusal = format->Prepare({givenSettings, chosen ? &*chosen : nullptr, window.Now()});
        }
    }
    if (refusal) {
        window.ShowErrorBox(*refusal, {});
        result.outcome = RunOutcome::SettingsRefused;
        return result;
    }
    window.ClearStatus();
    window.SetOutputFilename(*confirmed);
    window.SetRunning(true);

    std::optional<HamlogReader> reader;
    Cause openCause;
    if (!OpenHamlogDatabase(reader, library, givenSettings.DatabasePath, &openCause)) {
        window.SetStatus(Status(MessageKind::DatabaseNotOpenedShort));
        window.SetRunning(false);
        window.ShowErrorBox(CannotOpenDatabase(givenSettings.DatabasePath, openCause), {});
        result.outcome = RunOutcome::DatabaseNotOpened;
        return result;
    }

    ConversionSettings settings = givenSettings;
    // Only zLog's own formats are read differently by the two zLogs.
    if (settings.ZlogVersion == kZlogUnset && !format->Facts().wholeText) {
        std::optional<Message> differing;
        bool stopped = false;
        try {
            differing = ZlogsDiffer(window, *reader, settings, format->Facts(), stopped);
        } catch (...) {
            reader.reset();
            window.SetRunning(false);
            throw;
        }
        if (stopped) {
            reader.reset();
            window.SetStatus(Status(MessageKind::StoppedBetweenRecords, 0));
            window.SetRunning(false);
            result.outcome = RunOutcome::Stopped;
            return result;
        }
        if (differing) {
            // Asked once, before anything is written; the answer is kept.
            const std::optional<std::int32_t> answer = window.AskZlogVersion(*differing);
            if (!answer) {
                reader.reset();
                window.SetRunning(false);
                result.outcome = RunOutcome::ZlogNotChosen;
                return result;
            }
            settings.ZlogVersion = *answer;
        }
    }
    RecordWalk walk(*reader, settings, *format);
    std::optional<Message> failure;
    try {
        WriteRecords writer(window, settings, *format, *confirmed, failure, result, writes);
        if (chosen) {
            writer.Score(*chosen);
        }
        const WalkEnd end = walk.Run(writer);
        result.score = writer.Scored();
        static_cast<WalkReport&>(result) = walk.Report();
        switch (end) {
            case WalkEnd::Walked:
                result.outcome = writer.Finish() ? RunOutcome::Converted : result.outcome;
                break;
            case WalkEnd::Stopped:
                // A file written whole is not written at all when stopped.
                window.SetStatus(Status(MessageKind::StoppedBetweenRecords,
                                        format->Facts().wholeText ? 0 : result.converted));
                result.outcome = RunOutcome::Stopped;
                break;
            case WalkEnd::Refused:
                break;  // the writer told why
        }
    } catch (const ConversionError& error) {
        // The records before stay in the file; the status line names the
        // record to mend, the error box the rethrow leads to says why.
        reader.reset();
        window.SetStatus(Status(MessageKind::StoppedOnRecord, error.record()));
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
        // Only zLog's own files are completed by zLog.
        const MessageKind converted =
            format->Facts().wholeText ? MessageKind::ConvertedWhole : MessageKind::Converted;
        window.SetStatus(result.converted > 0 ? Status(converted, result.converted)
                                              : Status(MessageKind::NothingConverted));
    }
    window.SetRunning(false);
    if (failure) {
        // After a failed run the notes are no report of success: they follow
        // the error, as the notes of the records that were written.
        window.ShowErrorBox(*failure, result.outcome != RunOutcome::Converted
                                          ? result.notes
                                          : std::vector<Message>{});
    }
    return result;
}

}  // namespace vardin
