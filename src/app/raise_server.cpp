#include "app/raise_server.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace vardin {

RaiseServer::RaiseServer(QWidget& window, const QString& socketPath)
    : QObject(&window), window_(window), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath);
    if (server_->listen(socketPath)) {
        connect(server_, &QLocalServer::newConnection, this, &RaiseServer::Raise);
    }
}

bool RaiseServer::Listening() const {
    return server_->isListening();
}

void RaiseServer::Raise() {
    if (window_.isMinimized()) {
        window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    }
    window_.show();
    window_.raise();
    window_.activateWindow();
    // An open dialog stays in front of the window, where the user answers it.
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog != nullptr) {
        dialog->raise();
        dialog->activateWindow();
    }
    while (QLocalSocket* request = server_->nextPendingConnection()) {
        // Closing tells the second start that its request was taken.
        request->disconnectFromServer();
        request->deleteLater();
    }
}

}  // namespace vardin
