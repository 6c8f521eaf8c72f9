#include "app/close_on_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdlib>

#include "app/form1.h"
#include "system/stop_signals.h"

namespace vardin {

namespace {

// The self-pipe: the handler may only write a byte, the event loop reads it.
int pipeRead = -1;
int pipeWrite = -1;

extern "C" void OnSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(pipeWrite, &byte, 1);
    errno = saved;
}

}  // namespace

void CancelOpenDialogs() {
    // Innermost first: a box opened over the save dialog goes before it.
    for (QWidget* open = QApplication::activeModalWidget(); open != nullptr;) {
        if (auto* box = qobject_cast<QMessageBox*>(open)) {
            // The box's own Escape: its Cancel or No, or OK when it has only that.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &escape);
        } else if (auto* dialog = qobject_cast<QDialog*>(open)) {
            dialog->reject();
        }
        QWidget* next = QApplication::activeModalWidget();
        if (next == open) {
            return;  // not a dialog that can be cancelled
        }
        open = next;
    }
}

void CloseOnSignals::Catch() {
    if (pipeRead < 0) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            return;  // the signals keep their default action
        }
        pipeRead = ends[0];
        pipeWrite = ends[1];
    }
    SetStopSignalHandler(OnSignal, SA_RESTART);
}

void CloseOnSignals::Restore() {
    RestoreStopSignals();
}

CloseOnSignals::CloseOnSignals(TForm1& window, Terminate terminate)
    : QObject(&window),
      window_(window),
      terminate_(terminate ? std::move(terminate) : Terminate([](int code) { std::_Exit(code); })),
      notifier_(nullptr) {
    if (pipeRead >= 0) {
        notifier_ = new QSocketNotifier(pipeRead, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &CloseOnSignals::Take);
    }
}

void CloseOnSignals::Take() {
    unsigned char signal = 0;
    while (::read(pipeRead, &signal, 1) == 1) {
        if (closeQueued_ || window_.CloseUnderWay()) {
            const int code = SignalExitCode(signal);
            if (!window_.RunGoing()) {
                terminate_(code);  // nothing is half written
            } else if (!window_.StopRequested()) {
                // Ended only once the run has finished its file, so a .ZLOX
                // keeps the count of the records it holds.
                window_.RequestStop([this, code] { terminate_(code); });
            }
            continue;
        }
        // A dialog open now would hold the close until someone answers it.
        CancelOpenDialogs();
        // Closed from the event loop, not from inside this notifier, so that a
        // further signal is seen while the close waits or asks.
        closeQueued_ = true;
        QTimer::singleShot(0, &window_, [this] {
            closeQueued_ = false;
            window_.close();
        });
    }
}

}  // namespace vardin
