// An X server of the test's own (Xvfb) and xdotool on it, for the built
// program's real window.
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace vardin::testing {

class XServer {
public:
    ~XServer() {
        for (QProcess* p : {&windowManager_, &xvfb_}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    static bool Available() {
        return !QStandardPaths::findExecutable("Xvfb").isEmpty() &&
               !QStandardPaths::findExecutable("xdotool").isEmpty();
    }

    // Starts Xvfb with one screen of `size` ("1024x768"); false when it gives
    // no display. Xvfb picks a free display and writes its number.
    bool Start(const QString& size = QStringLiteral("1024x768")) {
        xvfb_.start("Xvfb", {"-displayfd", "1", "-screen", "0", size + "x24", "-nolisten", "tcp"});
        if (!xvfb_.waitForStarted(5000)) {
            return false;
        }
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        while (!number.contains('\n') && clock.elapsed() < 10000) {
            xvfb_.waitForReadyRead(200);
            number += xvfb_.readAllStandardOutput();
        }
        display_ = ":" + QString::fromLatin1(number.trimmed());
        return number.contains('\n');
    }

    // Starts a window manager (openbox) on the display, as a desktop has one:
    // it is what activates a window another program asks for. False when
    // there is none or it does not come up.
    bool StartWindowManager() {
        if (QStandardPaths::findExecutable("openbox").isEmpty()) {
            return false;
        }
        windowManager_.setProcessEnvironment(Environment());
        windowManager_.start("openbox", {"--sm-disable"});
        if (!windowManager_.waitForStarted(5000)) {
            return false;
        }
        // It is up once it names itself on the root window.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            QProcess xprop;
            xprop.setProcessEnvironment(Environment());
            xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
            if (xprop.waitForFinished(10000) && xprop.readAll().contains("window id")) {
                return true;
            }
        }
        return false;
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
        if (!xdo.waitForFinished(30000)) {
            xdo.kill();
            xdo.waitForFinished();
            return QString();
        }
        return QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
    }

    // The first visible window whose name matches `pattern`, once there.
    QString WaitForWindow(const QString& pattern) const {
        return Xdo({"search", "--sync", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
    }

private:
    QProcess xvfb_;
    QProcess windowManager_;
    QString display_;
};

}  // namespace vardin::testing
