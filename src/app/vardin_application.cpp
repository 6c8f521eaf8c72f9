#include "app/vardin_application.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <exception>

#include "app/form1.h"

namespace vardin {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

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

VardinApplication::VardinApplication(int& argc, char** argv, ErrorBox& errorBox)
    : QApplication(argc, argv), errorBox_(errorBox) {}

bool VardinApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    ReportErrors(errorBox_, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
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
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

void CloseOnSignals::Restore() {
    for (const int signal : kSignals) {
        ::signal(signal, SIG_DFL);
    }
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
            // A run in progress ends at the next record boundary first, with
            // its file whole; the program ends once no run is going.
            const int code = 128 + signal;
            if (window_.StopRequested()) {
                continue;  // the end is on its way
            }
            if (window_.RequestStop()) {
                connect(
                    &window_, &TForm1::StoppedRunEnded, this, [this, code] { terminate_(code); },
                    Qt::SingleShotConnection);
            } else {
                terminate_(code);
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
