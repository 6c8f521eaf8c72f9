// The application object. An error that escapes any event handler ends up
// here and is shown in the error box; the event loop goes on.
#pragma once

#include <QApplication>
#include <functional>

#include "app/dialogs.h"

class QSocketNotifier;

namespace vardin {

class TForm1;

class VardinApplication final : public QApplication {
public:
    // `argc` and `argv` must stay valid while the application lives.
    VardinApplication(int& argc, char** argv, ErrorBox& errorBox);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorBox& errorBox_;
};

// Cancels every open modal dialog as its Cancel or Escape would: the save
// dialog, the overwrite question, a message box.
void CancelOpenDialogs();

// SIGTERM, SIGINT and SIGHUP, taken as a close of the window: a dialog open at
// that moment is cancelled, the settings are saved and a run in progress
// finishes its file first. A signal that comes
// while a close is already under way ends the program with 128 + the signal.
// Signals reach the window only between events, and a run handles events only
// between records, so that end always leaves whole records in the file.
class CloseOnSignals final : public QObject {
public:
    using Terminate = std::function<void(int exitCode)>;

    // Catches the three signals from now on, keeping each until a
    // CloseOnSignals takes it. Once, early in the program.
    static void Catch();
    // Gives the three signals their default action again.
    static void Restore();

    // Takes the signals caught for `window`. `terminate` ends the program.
    explicit CloseOnSignals(TForm1& window, Terminate terminate = {});

private:
    void Take();

    TForm1& window_;
    Terminate terminate_;
    QSocketNotifier* notifier_;
    bool closeQueued_ = false;
};

}  // namespace vardin
