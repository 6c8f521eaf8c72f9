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
    {RunEnd::NothingConverted, kNothingConverted},
    {RunEnd::SettingsRefused, kUsageError},
    {RunEnd::ZlogNotChosen, kUsageError},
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
            return row.code + (end == RunEnd::Stopped ? signal : 0);
        }
    }
    throw std::logic_error("a run's end without an exit code");
}

}  // namespace vardin::cli
