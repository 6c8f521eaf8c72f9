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
    // What no other code covers: no memory, no code page 932 converter, a
    // fault of the program itself. Never the code of a bad record.
    kUnexpectedError = 6,
};

struct EndCode {
    RunEnd end;
    int code;
};

constexpr EndCode kExitCodes[] = {
    {RunEnd::Converted, kConverted},
    {RunEnd::Answered, kConverted},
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
            return result.converted > 0 ? RunEnd::Converted : RunEnd::NothingConverted;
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
