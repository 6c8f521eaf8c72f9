// The running instance's side of a second start: a local socket in the user's
// private guard folder; a connection to it raises and activates the window.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace vardin {

class RaiseServer final : public QObject {
public:
    // Listens on `socketPath` for `window`, whose child it becomes. Only the
    // guard's owner makes one, so a socket left by an ended instance is
    // replaced.
    RaiseServer(QWidget& window, const QString& socketPath);

    bool Listening() const;

private:
    void Raise();

    QWidget& window_;
    QLocalServer* server_;
};

}  // namespace vardin
