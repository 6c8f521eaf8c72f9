// Start-up: one instance per user, the application object, the main window.
#include <QApplication>
#include <exception>
#include <memory>
#include <string>

#include "app/close_on_signals.h"
#include "app/dialogs.h"
#include "app/form1.h"
#include "app/single_instance.h"
#include "app/vardin_application.h"
#include "formats/hamlog50_library.h"

int main(int /*argc*/, char** argv) {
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
    // Only the program name reaches Qt, so no argument changes anything.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    // The window goes before the application object.
    std::unique_ptr<vardin::VardinApplication> app;
    std::unique_ptr<vardin::TForm1> form;
    try {
        app = vardin::OpenApplication(qtArgc, qtArgv, errorBox);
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
        errorBox.Show(vardin::ErrorBoxText(vardin::JapaneseErrorText(error)));
    }
    instance.Release();
    return 0;
}
