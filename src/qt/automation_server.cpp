/*
 * Answers each full line read from a local-socket client with the handler's string plus a newline,
 * on the same connection. A socket deletes itself once it disconnects. Nothing arrives until
 * Listen succeeds.
 */
#include "qt/automation_server.h"

#include <QLocalSocket>
#include <QPointer>

namespace zandorel {

AutomationServer::AutomationServer(std::function<std::string(const std::string&)> handle, QObject* parent)
    : QObject(parent), handle_(std::move(handle)) {
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_.nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      connect(s, &QLocalSocket::readyRead, this, [this, s] {
        // If the handler lets events run, the socket may disconnect and be deleted meanwhile; this
        // pointer goes null then, so nothing is written to it.
        QPointer<QLocalSocket> alive(s);
        while (alive && alive->canReadLine()) {
          std::string line = alive->readLine().toStdString();
          std::string answer = handle_(line) + "\n";
          if (!alive) break;
          alive->write(answer.data(), qint64(answer.size()));
          alive->flush();
        }
      });
    }
  });
}

bool AutomationServer::Listen(const std::string& path) {
  // Removes a socket file left at this path, which would otherwise make listen fail.
  QLocalServer::removeServer(QString::fromStdString(path));
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  return server_.listen(QString::fromStdString(path));
}

}  // namespace zandorel
