// Start-up: one instance per user, the application object, the main window.
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/close_on_signals.h"
#include "app/dialogs.h"
#include "app/form1.h"
#include "app/single_instance.h"
#include "app/vardin_application.h"
#include "formats/hamlog50_library.h"
#include "places/hamlog_search.h"

namespace {

// `vardin FOLDER`: the first argument that is no option names the HAMLOG
// folder (or its Hamlog.hdb), relative to the current folder. Options are
// passed over: none of them means anything here.
std::optional<std::string> FolderArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.empty() || argument[0] == '-') {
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

}  // namespace

int main(int argc, char** argv) {
    // From the very start, so that a signal sent while the program starts is
    // taken as a close once the window is there.
    vardin::CloseOnSignals::Catch();

    // One instance per user: a second start raises the first one's window.
    vardin::SingleInstance instance;
    if (!instance.Start()) {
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
        form->UsePlaces(vardin::UserPlaces::FromEnvironment(), FolderArgument(argc, argv));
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
