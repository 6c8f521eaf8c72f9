// The main window as a conversion run and the log file writer see it.
#pragma once

#include <QRect>

#include "convert/conversion_run.h"
#include "convert/run_pacer.h"

namespace vardin {

class ErrorBox;
class FormDialogs;
class RunHost;

class FormRunWindow final : public ConversionWindow {
public:
    FormRunWindow(RunHost& host, FormDialogs& dialogs, ErrorBox& errorBox);

    // The question stands near the convert button, on the screen.
    bool ConfirmOverwrite() override;
    // Asked once; the answer goes into the window's zLog box, so it is kept
    // as the settings are.
    std::optional<std::int32_t> AskZlogVersion(const Message& differing) override;
    // The summary dialog; the values given go into the window, so they are
    // kept as the settings are.
    std::optional<ConversionSettings> AskSummary(const Message& missing,
                                                 const ConversionSettings& current) override;
    void ShowErrorBox(const Message& error, const std::vector<Message>& notesOfWritten) override;
    ConversionSettings ReadSettings() const override;
    std::optional<SjisString> ShowSaveDialog(const SjisString& proposedName) override;
    void SetOutputFilename(const SjisString& path) override;
    void SetStatus(const Message& status) override;
    void ClearStatus() override;
    void SetRunning(bool running) override;
    // Asked after every record; the events are processed at most every few
    // milliseconds, which the user cannot tell from every record, while the
    // records between cost a clock reading each instead of a pass through
    // the event loop and a system call.
    void ProcessPendingEvents() override;
    bool StopRequested() override;
    std::chrono::system_clock::time_point Now() const override;
    // The window's run clock when a test has set one.
    std::chrono::steady_clock::time_point PaceTime() const override;

private:
    static QRect Screen();

    RunHost& host_;
    FormDialogs& dialogs_;
    ErrorBox& errorBox_;
    EventsGate eventsDue_;
};

}  // namespace vardin
