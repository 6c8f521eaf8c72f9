#include "app/vardin_application.h"

#include <exception>

namespace vardin {

VardinApplication::VardinApplication(int& argc, char** argv, ErrorBox& errorBox)
    : QApplication(argc, argv), errorBox_(errorBox) {}

bool VardinApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    ReportErrors(errorBox_, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace vardin
