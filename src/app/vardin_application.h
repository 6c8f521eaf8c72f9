// The application object. An error that escapes any event handler ends up
// here and is shown in the error box; the event loop goes on.
#pragma once

#include <QApplication>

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

}  // namespace vardin
