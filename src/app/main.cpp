// Start-up: one instance per user, the application object, the main window.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/close_on_signals.h"
#include "app/dialogs.h"
#include "app/form1.h"
#include "app/single_instance.h"
#include "app/vardin_application.h"
#include "cli/cli_text.h"
#include "formats/hamlog50_library.h"
#include "places/hamlog_search.h"
#include "system/version.h"

namespace {

// Qt's own options that take the next word as their value. Qt never sees the
// arguments, but a user may still type them: their values name no folder.
bool TakesQtValue(std::string_view option) {
    while (option.starts_with('-')) {
        option.remove_prefix(1);
    }
    static constexpr std::string_view kValueOptions[] = {
        "style",  "stylesheet",      "platform",     "platformpluginpath", "platformtheme",
        "plugin", "qmljsdebugger",   "display",      "geometry",           "title",
        "name",   "qwindowgeometry", "qwindowtitle", "qwindowicon",        "session"};
    return option.find('=') == std::string_view::npos &&
           std::ranges::find(kValueOptions, option) != std::end(kValueOptions);
}

// `vardin FOLDER`: the first word that is no option nor an option's value
// names the HAMLOG folder (or its Hamlog.hdb), relative to the current folder.
// Options are passed over (--help and --version were taken before). After "--" every
// word is a folder, so a folder named "-x" can be given.
std::optional<std::string> FolderArgument(int argc, char** argv) {
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (options && argument == "--") {
            options = false;
            continue;
        }
        if (options && argument.starts_with('-')) {
            if (TakesQtValue(argument)) {
                ++i;
            }
            continue;
        }
        if (argument.empty()) {
            continue;
        }
        if (argument[0] == '/') {
            return argument;
        }
        char* current = ::getcwd(nullptr, 0);
        if (current == nullptr) {
            return std::nullopt;
        }
        std::string folder = current;
        std::free(current);
        return folder + (folder.back() == '/' ? "" : "/") + argument;
    }
    return std::nullopt;
}

enum class Asked { Window, Help, Version };

// What the words before "--" ask for: the first of --help (-h) and --version
// (-V) there, else the window. A value of Qt's options is no option.
Asked WhatIsAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            break;
        }
        if (argument == "--help" || argument == "-h") {
            return Asked::Help;
        }
        if (argument == "--version" || argument == "-V") {
            return Asked::Version;
        }
        if (argument.starts_with('-') && TakesQtValue(argument)) {
            ++i;
        }
    }
    return Asked::Window;
}

// `text` on standard output: 0, or 4 when it could not be written (a script
// that reads it must not take silence for it).
int Say(const std::string& text) {
    errno = 0;
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "VARDIN: cannot write to standard output: %s\n",
                     std::strerror(errno != 0 ? errno : EIO));
        return 4;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The usage and the version need no window, no display and no guard.
    switch (WhatIsAsked(argc, argv)) {
        case Asked::Help:
            return Say(vardin::WindowHelpText(vardin::cli::LanguageOfEnvironment()));
        case Asked::Version:
            return Say(std::string("vardin ") + VARDIN_VERSION + "\n");
        case Asked::Window:
            break;
    }
    // From the very start, so that a signal sent while the program starts is
    // taken as a close once the window is there.
    vardin::CloseOnSignals::Catch();

    // One instance per user: a second start raises the first one's window.
    vardin::SingleInstance instance;
    const std::optional<std::string> folder = FolderArgument(argc, argv);
    if (!instance.Start()) {
        if (folder) {
            // The running window keeps its own folder; the user learns that
            // the one named was not opened.
            std::fprintf(stderr,
                         "VARDIN: another VARDIN of this user's is running; the folder %s was not "
                         "opened (choose it in that window's HAMLOG box).\n",
                         folder->c_str());
        }
        return 1;
    }
    vardin::EndUnlessAWindowCanOpen();

    vardin::QtErrorBox errorBox;
    vardin::QtFormDialogs dialogs;
    vardin::Hamlog50Library library;
    // Only the program name reaches Qt, so no argument changes anything Qt
    // does; the folder argument is the program's own.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    // The window goes before the application object.
    std::unique_ptr<vardin::VardinApplication> app;
    std::unique_ptr<vardin::TForm1> form;
    try {
        app = vardin::OpenApplication(qtArgc, qtArgv, errorBox);
        form = std::make_unique<vardin::TForm1>(dialogs, errorBox, library);
        const std::string executable = QCoreApplication::applicationFilePath().toStdString();
        form->UsePlaces(vardin::UserPlaces::FromEnvironment(), folder);
        vardin::ReportErrors(errorBox, [&] { form->FormCreate(executable); });
        new vardin::CloseOnSignals(*form);  // owned by the window
        instance.ListenForRaise(*form);
        form->show();
        QApplication::exec();
    } catch (const std::exception& error) {
        // No window takes the signals now: they end the program as usual.
        vardin::CloseOnSignals::Restore();
        errorBox.Show(vardin::ErrorBoxText(vardin::JapaneseErrorText(error)));
    }
    instance.Release();
    return 0;
}
