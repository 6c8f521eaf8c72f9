// The convert command: proposes and confirms the output file, reads a range of
// HAMLOG records, filters, converts and writes them, and reports in the status
// line. Runs on the window's thread; yields after every record written.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "contest/score.h"

#include "convert/log_format.h"
#include "convert/log_writer.h"
#include "convert/record_walk.h"
#include "convert/run_pacer.h"
#include "formats/conversion_settings.h"
#include "formats/hamlog_access.h"
#include "messages/message.h"
#include "text/bytes.h"

namespace vardin {

// The window as the run sees it.
class ConversionWindow : public OverwriteQuestion, public PaceTarget {
public:
    // Every input, read as the run starts.
    virtual ConversionSettings ReadSettings() const = 0;
    // The modal save dialog with the proposed name filled in; the confirmed
    // full path, or nullopt when the user cancels.
    virtual std::optional<SjisString> ShowSaveDialog(const SjisString& proposedName) = 0;
    // Keeps the confirmed path as the output file's name.
    virtual void SetOutputFilename(const SjisString& path) = 0;
    // The busy state: busy pointer and inputs closed while running; back to
    // normal, with the focus on the convert command, when it ends.
    virtual void SetRunning(bool running) = 0;
    // The status line, in the window's words for `status`; empty.
    virtual void SetStatus(const Message& status) = 0;
    virtual void ClearStatus() = 0;
    // The run's progress, once it has lasted half a second and then at most
    // ten times a second: the record number reached of the last one it can
    // reach. By default the status line shows it.
    void ShowProgress(std::int64_t number, std::int64_t lastNumber) override;
    // Lets the window repaint and answer; called after every record written.
    void ProcessPendingEvents() override = 0;
    // Asked between records: true ends the run there, its file finished.
    virtual bool StopRequested() { return false; }
    virtual std::chrono::system_clock::time_point Now() const = 0;
    // The time the run paces its progress and events by: the steady clock,
    // unless a test steps the run with a clock of its own.
    virtual std::chrono::steady_clock::time_point PaceTime() const {
        return std::chrono::steady_clock::now();
    }
    // The standard error box: `error`, then after a run that wrote records
    // the notes on them (empty when none), marked as theirs.
    virtual void ShowErrorBox(const Message& error, const std::vector<Message>& notesOfWritten) = 0;
    // Which zLog reads the file, asked when it is unset and QSOs of the run
    // would be written differently for zLog 2 and zLog 3 (`differing`, a
    // ZlogVersionsDiffer note): kZlog2 or kZlog3, kept as the setting; nullopt
    // when not answered, and the run ends with nothing written.
    virtual std::optional<std::int32_t> AskZlogVersion(const Message& /*differing*/) {
        return std::nullopt;
    }
    // The summary sheet's values, asked when the JARL e-log lacks one the user
    // can give (`missing`, a SummaryValueMissing refusal), `current` filled
    // in: the settings to run with and keep (the dialog's values changed), or
    // nullopt when not given, and the run ends with the refusal, nothing
    // written.
    virtual std::optional<ConversionSettings> AskSummary(const Message& /*missing*/,
                                                         const ConversionSettings& /*current*/) {
        return std::nullopt;
    }
};

// How a run ended.
enum class RunOutcome {
    SettingsRefused,    // the power or transmitter number (error box, before the dialog)
    NameRefused,        // the chosen output name (error box, nothing written)
    Cancelled,          // the save dialog was cancelled
    DatabaseNotOpened,  // (status line and error box)
    CreateFailed,       // the new file could not be made (status line)
    OverwriteDeclined,  // (status line)
    WriteFailed,        // a record could not be appended (status line and error box)
    Stopped,            // a stop was requested; the file holds the records before
    ZlogNotChosen,      // unset ZlogVersion mattered and was not answered; nothing written
    Converted,          // every record of the range was looked at; maybe none written
};

// What one run did: its counts and notes, and how it ended. A record that
// cannot be converted ends the run with a ConversionError instead. The notes
// are shown after a converted run, together in one box; after any other end
// they follow the error in its box, marked as the notes of the records
// written.
struct RunResult : WalkReport {
    RunOutcome outcome = RunOutcome::SettingsRefused;
    // With a contest chosen: the score of the QSOs written, its checks' notes.
    std::optional<contest::Score> score;
};

// The name the save dialog proposes.
SjisString ProposedOutputName(const ConversionSettings& settings,
                              std::chrono::system_clock::time_point now);

// Why a run cannot start with these settings, or nullopt when it can: zLog
// uses the power and transmitter bytes as table indexes unchecked.
std::optional<Message> SettingsRefusal(const ConversionSettings& settings);

// The database at `sjisDatabasePath` could not be opened, for `cause`.
Message CannotOpenDatabase(std::string_view sjisDatabasePath, const Cause& cause);

// True when `sjisOutput` names the HAMLOG database of `sjisDatabasePath`
// (the same file, also through another name or link), or a file the access
// library would take for it: a name that matches "Hamlog.hdb" in any case,
// whether it exists yet or not, in the database's folder or, where the
// database's name there is a link, in the folder the file really lies in.
bool IsDatabaseFile(std::string_view sjisOutput, std::string_view sjisDatabasePath);

// Why `sjisOutput` may not be a log whatever the run's database: it is named
// as VARDIN's settings file (VARDIN.ini) or a settings set (VARDIN.<name>.ini),
// in any case, or as a HAMLOG database (any case) in a folder that holds one.
// nullopt when none applies.
std::optional<MessageKind> OutputNameRefusal(std::string_view sjisOutput);

// The file a format written whole (LogFormatFacts::wholeText) would hold
// for these settings, written nowhere: what --list shows of it. nullopt
// with `failure` saying why when the format refuses the settings, the
// database cannot be opened or a record cannot be converted; `stopped` is
// asked between records. `report`, when given, gets what the run would
// say beside the file: its counts and notes, and the contest's score.
struct WholeFileReport {
    WalkReport walk;
    std::optional<contest::Score> score;
};
std::optional<std::string> WholeFileText(const ConversionSettings& settings, HamlogAccess& library,
                                         const LogFormatFacts& format,
                                         std::chrono::system_clock::time_point now,
                                         const std::function<bool()>& stopped, Message& failure,
                                         WholeFileReport* report = nullptr);

// The whole run, its QSO IDs starting at `ids`. A date or time error in a
// record is rethrown after the database is closed, the file's end written and
// the window restored, so the caller shows it. The file's bytes go through
// `writes`.
RunResult RunConversion(ConversionWindow& window, HamlogAccess& library,
                        QsoIdStart ids = RandomQsoIdStart(),
                        FileWrites& writes = SystemFileWrites());

}  // namespace vardin
