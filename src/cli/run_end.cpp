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
    {RunEnd::NameRefused, kOutputError},
    {RunEnd::DatabaseNotOpened, kDatabaseError},
    {RunEnd::OutputFailed, kOutputError},
    {RunEnd::StoppedOnRecord, kStoppedOnRecord},
};

}  // namespace

RunEnd EndOf(const RunResult& result, const TerminalWindow& window) {
    switch (result.outcome) {
        case RunOutcome::Converted:
            return result.converted > 0 ? RunEnd::Converted : RunEnd::NothingConverted;
        case RunOutcome::Refused:
            // Before the save dialog the settings were refused; after it, the name.
            return !window.errorBoxes.empty() &&
                           window.errorBoxes.front().phase == TerminalWindow::Phase::BeforeDialog
                       ? RunEnd::SettingsRefused
                       : RunEnd::NameRefused;
        case RunOutcome::DatabaseNotOpened:
            return RunEnd::DatabaseNotOpened;
        case RunOutcome::Cancelled:
        case RunOutcome::CreateFailed:
        case RunOutcome::OverwriteDeclined:
        case RunOutcome::WriteFailed:
            break;
    }
    return RunEnd::OutputFailed;
}

int ExitCodeOf(RunEnd end) {
    for (const EndCode& row : kExitCodes) {
        if (row.end == end) {
            return row.code;
        }
    }
    throw std::logic_error("a run's end without an exit code");
}

}  // namespace vardin::cli
