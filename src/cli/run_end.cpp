#include "cli/run_end.h"

#include <stdexcept>

#include "cli/cli_options.h"

namespace vardin::cli {
namespace {

struct EndCode {
    RunEnd end;
    int code;
};

constexpr EndCode kExitCodes[] = {
    {RunEnd::Converted, kConverted},
    {RunEnd::DamagedTable, kDamagedTable},
    {RunEnd::NothingConverted, kNothingConverted},
    {RunEnd::SettingsRefused, kUsageError},
    {RunEnd::NameRefused, kOutputError},
    {RunEnd::DatabaseNotOpened, kDatabaseError},
    {RunEnd::OutputFailed, kOutputError},
    {RunEnd::StoppedOnRecord, kStoppedOnRecord},
    {RunEnd::UnexpectedError, kUnexpectedError},
    {RunEnd::Stopped, 128},  // plus the signal's number, as a shell reports it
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
            return row.code + (end == RunEnd::Stopped ? signal : 0);
        }
    }
    throw std::logic_error("a run's end without an exit code");
}

}  // namespace vardin::cli
