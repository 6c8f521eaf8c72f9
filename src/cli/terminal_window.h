// The conversion run's window, on a terminal: the save dialog is answered
// with the output path, the overwrite question with --force, the status and
// the boxes are kept for the end, and the progress goes to a ProgressLine.
// Between two records it asks the run to stop once a stop signal has come.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "cli/cli_settings.h"
#include "cli/progress_line.h"
#include "convert/conversion_run.h"

namespace vardin::cli {

class TerminalWindow final : public ConversionWindow {
public:
    struct Box {
        Message error;
        std::vector<Message> notesOfWritten;
    };

    // `stopSignal` holds 0 until a signal asks the run to stop; `progress`
    // may be null (no terminal, or --quiet).
    TerminalWindow(RunInputs inputs, bool force, const std::atomic<int>& stopSignal,
                   ProgressLine* progress);

    ConversionSettings ReadSettings() const override { return inputs_.settings; }
    std::optional<SjisString> ShowSaveDialog(const SjisString& proposedName) override;
    void SetOutputFilename(const SjisString&) override {}
    void SetRunning(bool running) override;
    void SetStatus(const Message& message) override { status = message; }
    void ClearStatus() override { status.reset(); }
    void ShowProgress(std::int64_t number, std::int64_t lastNumber) override;
    void ProcessPendingEvents() override {}
    bool StopRequested() override { return stopSignal_.load(std::memory_order_relaxed) != 0; }
    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::now();
    }
    std::chrono::steady_clock::time_point PaceTime() const override {
        return runClock ? runClock() : std::chrono::steady_clock::now();
    }
    bool ConfirmOverwrite() override { return force_; }
    void ShowErrorBox(const Message& error, const std::vector<Message>& notesOfWritten) override {
        errorBoxes.push_back({error, notesOfWritten});
    }
    // No one to ask: --zlog gives the answer, so its absence is the error.
    std::optional<std::int32_t> AskZlogVersion(const Message& differing) override {
        Message error = differing;
        error.kind = MessageKind::ZlogVersionNotGiven;
        errorBoxes.push_back({error, {}});
        return std::nullopt;
    }

    // The run's clock when a test steps the run with one of its own.
    std::function<std::chrono::steady_clock::time_point()> runClock;

    // What the run showed.
    std::optional<Message> status;
    std::vector<Box> errorBoxes;

private:
    RunInputs inputs_;
    bool force_;
    const std::atomic<int>& stopSignal_;
    ProgressLine* progress_;
};

}  // namespace vardin::cli
