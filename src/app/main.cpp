// Start-up: one instance per user, the application object, the main window.
#include <QApplication>
#include <exception>
#include <memory>
#include <string>

#include "app/app_icon.h"
#include "app/dialogs.h"
#include "app/form1.h"
#include "app/instance_guard.h"
#include "app/vardin_application.h"
#include "formats/hamlog50_library.h"
#include "text/codepage.h"

int main(int /*argc*/, char** argv) {
    const std::string guardName = vardin::GuardName();
    if (vardin::GuardExists(guardName)) {
        return 1;
    }
    vardin::InstanceGuard guard(guardName);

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
        app = std::make_unique<vardin::VardinApplication>(qtArgc, qtArgv, errorBox);
        // The standard dialogs' own buttons in Japanese, like the window; a
        // missing translation leaves them in English.
        vardin::InstallQtJapanese(*app);
        // Not the display name: Qt would append that to the window's title.
        QCoreApplication::setApplicationName(QStringLiteral("VARDIN"));
        QApplication::setWindowIcon(vardin::VardinIcon());

        form = std::make_unique<vardin::TForm1>(dialogs, errorBox, library);
        const std::string executable = QCoreApplication::applicationFilePath().toStdString();
        vardin::ReportErrors(errorBox, [&] { form->FormCreate(executable); });
        form->show();
        QApplication::exec();
    } catch (const std::exception& error) {
        errorBox.Show(vardin::ErrorBoxText(error.what()));
    }
    guard.Release();
    return 0;
}
