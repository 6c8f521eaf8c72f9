// An X server of the test's own (Xvfb), a window manager on it (openbox) and
// xdotool, for the built program's real window.
//
// Xvfb runs with -noreset: without it the server starts over each time its
// last client leaves, and a client that connects meanwhile (the window
// manager, or the program, while xdotool comes and goes) finds no server. A
// busy machine makes that window wide. Readiness is read from the server's
// own events, and a server or window manager that does not come up fails the
// test with what it printed.
#pragma once

#include <poll.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace vardin::testing {

class XServer {
public:
    ~XServer() { Stop(); }

    // Ends the window manager and the server, if started.
    void Stop() {
        if (watch_ != nullptr) {
            xcb_disconnect(watch_);
            watch_ = nullptr;
        }
        // Asked to end first, so that Xvfb takes its lock file and socket away.
        for (QProcess* p : {&windowManager_, &xvfb_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000)) {
                    p->kill();
                    p->waitForFinished(5000);
                }
            }
        }
    }

    // Starts Xvfb with one screen of `size` ("1024x768"). Empty when it runs;
    // otherwise what went wrong and what Xvfb printed.
    // A server started before is ended first: nothing a case left on it
    // reaches the next.
    std::string Start(const QString& size = QStringLiteral("1024x768")) {
        Stop();
        if (!logs_.isValid()) {
            return "no folder for the X server's output";
        }
        // Xvfb picks a free display and writes its number on standard output.
        xvfb_.setStandardErrorFile(logs_.filePath("Xvfb.log"));
        xvfb_.start("Xvfb", {"-displayfd", "1", "-noreset", "-screen", "0", size + "x24",
                             "-nolisten", "tcp"});
        QByteArray number;
        // waitForReadyRead returns as soon as the number comes or Xvfb ends;
        // the bound only keeps a hung server from hanging the test.
        while (!number.contains('\n') && xvfb_.waitForReadyRead(kHang)) {
            number += xvfb_.readAllStandardOutput();
        }
        if (!number.contains('\n')) {
            return "Xvfb gave no display number: " + Said(xvfb_, "Xvfb.log");
        }
        display_ = ":" + QString::fromLatin1(number.trimmed());
        // A connection held for the test's length: the server's first
        // client, so the others come and go on a server that stays.
        watch_ = xcb_connect(display_.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(watch_) != 0) {
            return "no connection to Xvfb on " + display_.toStdString() + ": " +
                   Said(xvfb_, "Xvfb.log");
        }
        return std::string();
    }

    // Starts a window manager (openbox) on the display, as a desktop has one:
    // it is what activates a window another program asks for. Empty once it
    // has named itself on the root window (_NET_SUPPORTING_WM_CHECK);
    // otherwise what went wrong and what openbox printed.
    std::string StartWindowManager() {
        if (QStandardPaths::findExecutable("openbox").isEmpty()) {
            return "openbox is not installed (scripts/setup installs it)";
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(watch_)).data->root;
        const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
        // Property changes are asked for before openbox starts, so none is missed.
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(watch_, root, XCB_CW_EVENT_MASK, &events);
        xcb_flush(watch_);

        windowManager_.setProcessEnvironment(Environment());
        windowManager_.setProcessChannelMode(QProcess::MergedChannels);
        windowManager_.setStandardOutputFile(logs_.filePath("openbox.log"));
        windowManager_.start("openbox", {"--sm-disable"});
        if (!windowManager_.waitForStarted(kHang)) {
            return "openbox did not start: " + windowManager_.errorString().toStdString();
        }
        QElapsedTimer clock;
        clock.start();
        while (!HasWindow(root, check)) {
            if (windowManager_.waitForFinished(0)) {
                return "openbox ended before naming itself: " + Said(windowManager_, "openbox.log");
            }
            if (clock.elapsed() > kHang) {
                return "openbox did not name itself on the root window: " +
                       Said(windowManager_, "openbox.log");
            }
            // Sleeps until the server sends an event (a property changed);
            // wakes now and then only to notice that openbox has ended.
            pollfd fd{xcb_get_file_descriptor(watch_), POLLIN, 0};
            ::poll(&fd, 1, 100);
            while (xcb_generic_event_t* event = xcb_poll_for_event(watch_)) {
                std::free(event);
            }
            if (xcb_connection_has_error(watch_) != 0) {
                return "the connection to Xvfb broke: " + Said(xvfb_, "Xvfb.log");
            }
        }
        // No more events: the connection is never read again.
        const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(watch_, root, XCB_CW_EVENT_MASK, &none);
        xcb_flush(watch_);
        return std::string();
    }

    // The environment of a program on this display.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        return environment;
    }

    // Runs xdotool on this display; its output, trimmed.
    QString Xdo(const QStringList& arguments) const {
        QProcess xdo;
        xdo.setProcessEnvironment(Environment());
        xdo.start("xdotool", arguments);
        if (!xdo.waitForFinished(kHang)) {
            xdo.kill();
            xdo.waitForFinished();
            return QString();
        }
        return QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
    }

    // The first visible window whose name matches `pattern`, once there; of
    // process `pid` alone when given (by the _NET_WM_PID Qt sets; --all: both
    // conditions, not either).
    // xdotool's search ends with an X error, printing nothing, when a window
    // it is reading is destroyed meanwhile (a dialog closing as the next one
    // opens): it is asked again until a window is found or the server hangs.
    QString WaitForWindow(const QString& pattern, qint64 pid = 0) const {
        QStringList arguments = {"search", "--sync", "--onlyvisible"};
        if (pid > 0) {
            arguments << "--all"
                      << "--pid" << QString::number(pid);
        }
        // The pattern goes last: it is what --name matches.
        arguments << "--name" << pattern;
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const QString found = Xdo(arguments).section('\n', 0, 0);
            if (!found.isEmpty() || clock.elapsed() > kHang) {
                return found;
            }
        }
    }

private:
    // Only stops a hung server or tool from hanging the suite.
    static constexpr int kHang = 60000;

    xcb_atom_t Atom(const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                watch_,
                xcb_intern_atom(watch_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                nullptr),
            &std::free);
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    // Whether `property` of `window` names a window.
    bool HasWindow(xcb_window_t window, xcb_atom_t property) {
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                watch_, xcb_get_property(watch_, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
                nullptr),
            &std::free);
        return reply && xcb_get_property_value_length(reply.get()) == 4;
    }

    // The process's state and what it printed into `log`.
    std::string Said(QProcess& process, const QString& log) const {
        if (process.error() == QProcess::FailedToStart) {
            return "could not start: " + process.errorString().toStdString();
        }
        QFile file(logs_.filePath(log));
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(0);
        return (ended ? "ended with " + std::to_string(process.exitCode())
                      : std::string("running")) +
               ", printed:\n" + text.toStdString();
    }

    QTemporaryDir logs_;
    QProcess xvfb_;
    QProcess windowManager_;
    QString display_;
    xcb_connection_t* watch_ = nullptr;
};

}  // namespace vardin::testing
