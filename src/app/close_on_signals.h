// SIGTERM, SIGINT and SIGHUP, taken as a close of the window: a dialog open at
// that moment is cancelled, the settings are saved and a run in progress
// finishes its file first. A further signal while that close waits ends the
// program with 128 + the signal: at once when no run is going, else once the
// run has stopped between two records and finished its file.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace vardin {

class TForm1;

// Cancels every open modal dialog as its Cancel or Escape would: the save
// dialog, the overwrite question, a message box.
void CancelOpenDialogs();

class CloseOnSignals final : public QObject {
public:
    using Terminate = std::function<void(int exitCode)>;

    // Catches the three signals from now on, keeping each until a
    // CloseOnSignals takes it. Once, early in the program.
    static void Catch();
    // Gives the three signals their default action again.
    static void Restore();

    // Takes the signals caught for `window`, whose child it becomes.
    // `terminate` ends the program; by default without any further clean-up.
    explicit CloseOnSignals(TForm1& window, Terminate terminate = {});

private:
    void Take();

    TForm1& window_;
    Terminate terminate_;
    QSocketNotifier* notifier_;
    bool closeQueued_ = false;
};

}  // namespace vardin
