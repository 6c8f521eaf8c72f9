// Start-up: one instance per user, the application object, the main window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/app_icon.h"
#include "app/close_on_signals.h"
#include "app/dialogs.h"
#include "app/form1.h"
#include "app/single_instance.h"
#include "app/vardin_application.h"
#include "formats/hamlog50_library.h"
#include "text/codepage.h"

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

// The application object with the program's name, icon and the standard
// dialogs' Japanese; a display that cannot be opened ends the program here.
std::unique_ptr<vardin::VardinApplication> OpenApplication(int& argc, char** argv,
                                                           vardin::ErrorBox& errorBox) {
    QList<std::pair<QtMsgType, QString>> held;
    heldMessages = &held;
    qtMessages = qInstallMessageHandler(WhileOpeningTheDisplay);
    auto app = std::make_unique<vardin::VardinApplication>(argc, argv, errorBox);
    qInstallMessageHandler(qtMessages);
    heldMessages = nullptr;
    for (const auto& [type, message] : held) {
        qtMessages(type, QMessageLogContext(), message);
    }
    // The standard dialogs' own buttons in Japanese, like the window; a
    // missing translation leaves them in English.
    vardin::InstallQtJapanese(*app);
    // Not the display name: Qt would append that to the window's title.
    QCoreApplication::setApplicationName(QStringLiteral("VARDIN"));
    QApplication::setWindowIcon(vardin::VardinIcon());
    return app;
}

}  // namespace

int main(int /*argc*/, char** argv) {
    // From the very start, so that a signal sent while the program starts is
    // taken as a close once the window is there.
    vardin::CloseOnSignals::Catch();

    // One instance per user: a second start raises the first one's window.
    vardin::SingleInstance instance;
    if (!instance.Start()) {
        return 1;
    }
    if (const std::string missing = MissingDisplay(); !missing.empty()) {
        NoDisplay(missing);
    }

    vardin::QtErrorBox errorBox;
    vardin::QtFormDialogs dialogs;
    vardin::Hamlog50Library library;
    // Only the program name reaches Qt, so no argument changes anything.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    // The window goes before the application object.
    std::unique_ptr<vardin::VardinApplication> app;
    std::unique_ptr<vardin::TForm1> form;
    try {
        app = OpenApplication(qtArgc, qtArgv, errorBox);
        form = std::make_unique<vardin::TForm1>(dialogs, errorBox, library);
        const std::string executable = QCoreApplication::applicationFilePath().toStdString();
        vardin::ReportErrors(errorBox, [&] { form->FormCreate(executable); });
        new vardin::CloseOnSignals(*form);  // owned by the window
        instance.ListenForRaise(*form);
        form->show();
        QApplication::exec();
    } catch (const std::exception& error) {
        // No window takes the signals now: they end the program as usual.
        vardin::CloseOnSignals::Restore();
        errorBox.Show(vardin::ErrorBoxText(error.what()));
    }
    instance.Release();
    return 0;
}
