#include "app/startup/SingleInstance.h"

#include "app/startup/Logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>
#include <cstring>
#include <memory>

namespace kv::app {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
constexpr int kLockTimeoutMs = 3000;
// A peer never needs to send more than the restore message; anything longer is cut off.
constexpr qint64 kMaxMessage = sizeof(SingleInstance::kRestoreMessage) - 1;
constexpr int kPeerTimeoutMs = 2000;

QString socketFolder() {
  // Qt's runtime location is the XDG runtime folder (checked to be ours and private).
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
  return QDir::tempPath();
}

}  // namespace

QString SingleInstance::serverNameFor(const QString& key, unsigned userId) {
  QString name;
  name.reserve(key.size());
  for (const QChar c : key) {
    const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                       (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                       (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                       c == QLatin1Char('_');
    name.append(plain ? c : QLatin1Char('_'));
  }
  // Different keys that sanitise alike ("A B" and "A/B") still get different names.
  // (qHash is seeded per process, so a stable digest is used.)
  const QByteArray digest =
      QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
  return QStringLiteral("%1.%2.%3").arg(name.left(48), QString::fromLatin1(digest)).arg(userId);
}

SingleInstance::SingleInstance(QString key, QObject* parent)
    : QObject(parent),
      socketPath_(
          QDir(socketFolder()).filePath(serverNameFor(key, static_cast<unsigned>(::getuid())))) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();  // also removes the socket file
}

bool SingleInstance::claim() {
  if (server_) return true;
  QLockFile lock(socketPath_ + QStringLiteral(".lock"));
  lock.setStaleLockTime(10000);
  if (!lock.tryLock(kLockTimeoutMs)) {
    qCWarning(lcStartup, "single instance: could not lock %s", qPrintable(lock.fileName()));
    return false;
  }
  if (!QFileInfo::exists(socketPath_)) return listen();
  switch (askRunningInstance()) {
    case Peer::Answered: return false;
    case Peer::Stale:
      // Left by an instance that did not end cleanly: nobody listens any more.
      QLocalServer::removeServer(socketPath_);
      return listen();
    case Peer::Unreachable: break;
  }
  qCWarning(lcStartup, "single instance: %s exists but neither answers nor refuses",
            qPrintable(socketPath_));
  return false;
}

SingleInstance::Peer SingleInstance::askRunningInstance() {
  QLocalSocket socket;
  socket.connectToServer(socketPath_, QIODevice::WriteOnly);
  if (!socket.waitForConnected(kConnectTimeoutMs)) {
    const auto error = socket.error();
    return error == QLocalSocket::ConnectionRefusedError ||
                   error == QLocalSocket::ServerNotFoundError
               ? Peer::Stale
               : Peer::Unreachable;
  }
  socket.write(kRestoreMessage, static_cast<qint64>(std::strlen(kRestoreMessage)));
  socket.waitForBytesWritten(kWriteTimeoutMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWriteTimeoutMs);
  return Peer::Answered;
}

bool SingleInstance::listen() {
  auto* server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(socketPath_)) {
    qCWarning(lcStartup, "single instance: cannot listen on %s: %s", qPrintable(socketPath_),
              qPrintable(server->errorString()));
    delete server;
    return false;
  }
  server_ = server;
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
  return true;
}

void SingleInstance::acceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    // The whole message is what the peer sent before it hung up. Oversized talk and peers that
    // hang on are cut off; only the exact restore message counts.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, socket, [socket, received] {
      received->append(socket->read(kMaxMessage + 1 - received->size()));
      if (received->size() > kMaxMessage) socket->abort();
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, received] {
      if (received->size() <= kMaxMessage)
        received->append(socket->read(kMaxMessage + 1 - received->size()));
      const bool restore = *received == QByteArray(kRestoreMessage);
      socket->deleteLater();
      if (restore) emit restoreRequested();
    });
    QTimer::singleShot(kPeerTimeoutMs, socket, &QLocalSocket::abort);
    if (socket->bytesAvailable() > 0) emit socket->readyRead();
  }
}

}  // namespace kv::app
