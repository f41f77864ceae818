#include "Tavik_Zaza/UI/StudioInstance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <memory>

namespace tavik {

QString StudioInstance::standardName() {
  auto runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir(runtime).exists()) return QDir(runtime).filePath("tavik-zaza.socket");
  return QDir::temp().filePath(QStringLiteral("tavik-zaza-%1.socket").arg(::getuid()));
}

bool StudioInstance::handOver(const QString& name, const QStringList& files) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(1000)) return false;
  socket.write(files.join('\n').toUtf8());
  socket.flush();
  socket.waitForBytesWritten(3000);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
  return true;
}

StudioInstance::StudioInstance(std::function<void(const QStringList&)> received, QObject* parent)
    : QObject(parent), received_(std::move(received)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &StudioInstance::accept);
}

bool StudioInstance::listen(const QString& name) {
  // A socket left by a studio that crashed would block the name.
  QLocalServer::removeServer(name);
  return server_.listen(name);
}

void StudioInstance::accept() {
  while (auto* socket = server_.nextPendingConnection()) {
    auto message = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, socket, [socket, message] {
      message->append(socket->read(messageLimit + 1 - message->size()));
      if (message->size() > messageLimit) socket->abort();
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, message] {
      message->append(socket->readAll().left(messageLimit + 1 - message->size()));
      socket->deleteLater();
      if (message->size() > messageLimit) return;
      QStringList files;
      for (const auto& line : QString::fromUtf8(*message).split('\n', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(line)) files.append(line);
      if (received_) received_(files);
    });
  }
}

}  // namespace tavik
