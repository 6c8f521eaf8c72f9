// The application object. An error that escapes any event handler ends up
// here and is shown in the error box; the event loop goes on.
#pragma once

#include <QApplication>
#include <memory>

#include "app/dialogs.h"

namespace vardin {

class VardinApplication final : public QApplication {
public:
    // `argc` and `argv` must stay valid while the application lives.
    VardinApplication(int& argc, char** argv, ErrorBox& errorBox);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorBox& errorBox_;
};

// Ends the program with exit code 2 and one line on standard error when no
// window can open here (no display named for the platform Qt would use): Qt
// itself would abort.
void EndUnlessAWindowCanOpen();

// The application object with the program's name, icon and the standard
// dialogs' Japanese; a display that cannot be opened after all ends the
// program with that one line, not Qt's abort.
std::unique_ptr<VardinApplication> OpenApplication(int& argc, char** argv, ErrorBox& errorBox);

}  // namespace vardin
