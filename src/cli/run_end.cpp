#include "cli/run_end.h"

#include <csignal>
#include <stdexcept>

#include "system/stop_signals.h"

namespace vardin::cli {
namespace {

// How vardin-convert ends.
enum ExitCode : int {
    kConverted = 0,
    kStoppedOnRecord = 1,
    kUsageError = 2,
    kDatabaseError = 3,
    kOutputError = 4,
    kNothingConverted = 5,  // no QSO kept: no file written, an old one untouched
    kNothingFound = 5,      // --find: no HAMLOG folder a conversion can use
    // What no other code covers: no memory, no code page 932 converter, a
    // fault of the program itself. Never the code of a bad record.
    kUnexpectedError = 6,
    // The file was written, but the database is damaged: it holds fewer
    // records than its header declares, or records that could not be read
    // (inside the count or past it). The notes say which.
    kDamagedTable = 7,
};

struct EndCode {
    RunEnd end;
    int code;
};

constexpr EndCode kExitCodes[] = {
    {RunEnd::Converted, kConverted},
    {RunEnd::DamagedTable, kDamagedTable},
    {RunEnd::Answered, kConverted},
    {RunEnd::NothingFound, kNothingFound},
    {RunEnd::NothingConverted, kNothingConverted},
    {RunEnd::UsageError, kUsageError},
    {RunEnd::SettingsRefused, kUsageError},
    {RunEnd::ZlogNotChosen, kUsageError},
    {RunEnd::NameRefused, kOutputError},
    {RunEnd::DatabaseNotOpened, kDatabaseError},
    {RunEnd::OutputFailed, kOutputError},
    {RunEnd::StoppedOnRecord, kStoppedOnRecord},
    {RunEnd::UnexpectedError, kUnexpectedError},
    // As a shell reports a program a signal ended.
    {RunEnd::Stopped, SignalExitCode(0)},
    {RunEnd::ReaderGone, SignalExitCode(SIGPIPE)},
};

}  // namespace

RunEnd EndOf(const RunResult& result) {
    switch (result.outcome) {
        case RunOutcome::Converted:
            if (result.converted == 0) {
                return RunEnd::NothingConverted;
            }
            // A script must not take a log with QSOs lost to damage for a whole one.
            return result.cutShort || result.unreadable > 0 || result.damagedPastCount > 0
                       ? RunEnd::DamagedTable
                       : RunEnd::Converted;
        case RunOutcome::SettingsRefused:
            return RunEnd::SettingsRefused;
        case RunOutcome::ZlogNotChosen:
            return RunEnd::ZlogNotChosen;
        case RunOutcome::NameRefused:
            return RunEnd::NameRefused;
        case RunOutcome::DatabaseNotOpened:
            return RunEnd::DatabaseNotOpened;
        case RunOutcome::Stopped:
            return RunEnd::Stopped;
        case RunOutcome::Cancelled:
        case RunOutcome::CreateFailed:
        case RunOutcome::OverwriteDeclined:
        case RunOutcome::WriteFailed:
            break;
    }
    return RunEnd::OutputFailed;
}

int ExitCodeOf(RunEnd end, int signal) {
    for (const EndCode& row : kExitCodes) {
        if (row.end == end) {
            return end == RunEnd::Stopped ? SignalExitCode(signal) : row.code;
        }
    }
    throw std::logic_error("a run's end without an exit code");
}

}  // namespace vardin::cli
