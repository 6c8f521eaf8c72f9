#include "cli/terminal_window.h"

#include <utility>

#include "cli/stop_signals.h"

namespace vardin::cli {

TerminalWindow::TerminalWindow(RunInputs inputs, bool force, const std::atomic<int>& stopSignal,
                               ProgressLine* progress)
    : inputs_(std::move(inputs)), force_(force), stopSignal_(stopSignal), progress_(progress) {}

std::optional<SjisString> TerminalWindow::ShowSaveDialog(const SjisString& /*proposedName*/) {
    return inputs_.output;
}

void TerminalWindow::SetRunning(bool running) {
    // The first signal ends the program at once only while no file is open.
    SetRunGoing(running);
    if (!running && progress_ != nullptr) {
        progress_->Clear();
    }
}

void TerminalWindow::ShowProgress(std::int64_t number, std::int64_t lastNumber) {
    if (progress_ != nullptr) {
        progress_->Show(number, lastNumber, PaceTime());
    }
}

}  // namespace vardin::cli
