// The convert command: proposes and confirms the output file, reads a range of
// HAMLOG records, filters, converts and writes them, and reports in the status
// line. Runs on the window's thread; yields after every record written.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/log_format.h"
#include "convert/log_writer.h"
#include "formats/conversion_settings.h"
#include "formats/hamlog_access.h"
#include "text/bytes.h"

namespace vardin {

// The window as the run sees it.
class ConversionWindow : public OverwriteQuestion {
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
    // The status line; the run's texts are the system's own, in UTF-8.
    virtual void SetStatusText(const Utf8String& utf8Text) = 0;
    // The run's progress, once it has lasted half a second and then at most
    // ten times a second: the record number reached of the last one it can
    // reach. By default the status line shows it.
    virtual void ShowProgress(std::int64_t number, std::int64_t lastNumber);
    // Lets the window repaint and answer; called after every record written.
    virtual void ProcessPendingEvents() = 0;
    // Asked between records: true ends the run there, its file finished.
    virtual bool StopRequested() { return false; }
    virtual std::chrono::system_clock::time_point Now() const = 0;
    // The time the run paces its progress and events by: the steady clock,
    // unless a test steps the run with a clock of its own.
    virtual std::chrono::steady_clock::time_point PaceTime() const {
        return std::chrono::steady_clock::now();
    }
    // The standard error box (UTF-8).
    virtual void ShowErrorBox(const Utf8String& utf8Message) = 0;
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
    Converted,          // every record of the range was looked at; maybe none written
};

// What one run did. A record that cannot be converted ends the run with a
// ConversionError instead.
struct RunResult {
    RunOutcome outcome = RunOutcome::SettingsRefused;
    std::int32_t converted = 0;  // QSO records written
    // Records of the range that were not written, by why.
    std::int32_t skippedBySearch = 0;
    std::int32_t deleted = 0;
    std::int32_t unreadable = 0;
    std::int32_t missing = 0;
    // Whole, live records of the range after the count the header declares
    // (HAMLOG still has the table open): told, not converted.
    std::int32_t pastCount = 0;
    // Damaged records among them, passed over to count the whole ones after.
    std::int32_t damagedPastCount = 0;
    std::int32_t outsidePeriod = 0;  // left out by the settings' period
    // The first few record numbers of the unreadable, missing and past-count ones.
    std::vector<std::int32_t> firstUnreadable;
    std::vector<std::int32_t> firstMissing;
    std::vector<std::int32_t> firstPastCount;
    // What the user should know about the file written, one line each
    // (UTF-8, Japanese); empty when nothing applies. Shown after a converted
    // run, together in one box; after any other end they follow the error in
    // its box, marked as the notes of the records written.
    std::vector<Utf8String> notes;
};

// The range of record numbers a run looks at, from RecordStart and RecordEnd:
// each raised to 1 at least, and the two swapped when the start is greater.
struct RecordSpan {
    std::int32_t first;
    std::int32_t last;
};
RecordSpan RecordRange(const ConversionSettings& settings);

// The name the save dialog proposes.
SjisString ProposedOutputName(const ConversionSettings& settings,
                              std::chrono::system_clock::time_point now);

// Why a run cannot start with these settings (UTF-8), or nullopt when it can:
// zLog uses the power and transmitter bytes as table indexes unchecked.
std::optional<Utf8String> SettingsRefusal(const ConversionSettings& settings);

// The text for a database `HamlogOpen` refused with `result` (UTF-8).
Utf8String CannotOpenDatabaseMessage(std::string_view sjisDatabasePath, std::int32_t result);

// True when `sjisOutput` names the HAMLOG database of `sjisDatabasePath`
// (the same file, also through another name or link), or a file the access
// library would take for it: a name that matches "Hamlog.hdb" in any case,
// whether it exists yet or not, in the database's folder or, where the
// database's name there is a link, in the folder the file really lies in.
bool IsDatabaseFile(std::string_view sjisOutput, std::string_view sjisDatabasePath);

// The notes joined for one box: one line each.
Utf8String JoinedNotes(const std::vector<Utf8String>& notes);

// The whole run, its QSO IDs starting at `ids`. A date or time error in a
// record is rethrown after the database is closed, the file's end written and
// the window restored, so the caller shows it.
RunResult RunConversion(ConversionWindow& window, HamlogAccess& library,
                        QsoIdStart ids = RandomQsoIdStart());

// Whether the run's search keeps a record (`upperWord`: the search word
// upper-cased once), for what must select exactly as the run does.
bool KeptBySearch(const ConversionSettings& settings, const SjisString& upperWord,
                  const HamlogRecordFields& fields);

}  // namespace vardin
