#include "app/vardin_application.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "app/app_icon.h"

namespace vardin {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// What is missing for a window to open here, or an empty text when one may
// open. Qt itself aborts when no platform can be opened, so this is looked at
// before it starts.
std::string MissingDisplay() {
    const bool x11 = IsSet("DISPLAY");
    const bool wayland = IsSet("WAYLAND_DISPLAY");
    const char* platforms = std::getenv("QT_QPA_PLATFORM");
    if (platforms == nullptr || platforms[0] == '\0') {
        // Qt's own choice on Linux: X11 or Wayland.
        return x11 || wayland ? std::string() : "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    // A list tried in order, "name:options;name:options".
    std::string_view rest(platforms);
    while (!rest.empty()) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        const std::string_view name = entry.substr(0, entry.find(':'));
        const bool needsX11 = name == "xcb";
        const bool needsWayland = name.substr(0, 7) == "wayland";
        if ((!needsX11 && !needsWayland) || (needsX11 && x11) || (needsWayland && wayland)) {
            return std::string();  // offscreen, vnc, eglfs, ...: Qt's to judge
        }
    }
    return "QT_QPA_PLATFORM=" + std::string(platforms) +
           " needs DISPLAY or WAYLAND_DISPLAY, which is not set";
}

[[noreturn]] void NoDisplay(const std::string& missing) {
    std::fprintf(stderr,
                 "VARDIN: cannot open a window: %s. VARDIN is a desktop program; start it in "
                 "a graphical session.\n",
                 missing.c_str());
    std::_Exit(2);
}

// While Qt opens the display: a failure there ends the program with the one
// line above instead of Qt's abort, and Qt's own messages are held back until
// the display is open, so that they do not bury that line.
QtMessageHandler qtMessages = nullptr;
QList<std::pair<QtMsgType, QString>>* heldMessages = nullptr;

void WhileOpeningTheDisplay(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        NoDisplay(std::string("the display could not be opened (DISPLAY=") +
                  (display != nullptr ? display : "") + ")");
    }
    if (heldMessages != nullptr) {
        heldMessages->append({type, message});
    } else {
        qtMessages(type, context, message);
    }
}

}  // namespace

void EndUnlessAWindowCanOpen() {
    if (const std::string missing = MissingDisplay(); !missing.empty()) {
        NoDisplay(missing);
    }
}

std::unique_ptr<VardinApplication> OpenApplication(int& argc, char** argv, ErrorBox& errorBox) {
    QList<std::pair<QtMsgType, QString>> held;
    heldMessages = &held;
    qtMessages = qInstallMessageHandler(WhileOpeningTheDisplay);
    auto app = std::make_unique<VardinApplication>(argc, argv, errorBox);
    qInstallMessageHandler(qtMessages);
    heldMessages = nullptr;
    for (const auto& [type, message] : held) {
        qtMessages(type, QMessageLogContext(), message);
    }
    // The standard dialogs' own buttons in Japanese, like the window; a
    // missing translation leaves them in English.
    InstallQtJapanese(*app);
    // Not the display name: Qt would append that to the window's title.
    QCoreApplication::setApplicationName(QStringLiteral("VARDIN"));
    QApplication::setWindowIcon(VardinIcon());
    return app;
}

VardinApplication::VardinApplication(int& argc, char** argv, ErrorBox& errorBox)
    : QApplication(argc, argv), errorBox_(errorBox) {}

bool VardinApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    ReportErrors(errorBox_, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace vardin
