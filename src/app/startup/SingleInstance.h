#pragma once
// One running player per user. The first process listens on a local socket named after the
// product title; a later start connects, asks the first to restore its windows with one short
// fixed message and ends. Nothing else crosses: no file, no command line.
//
// The socket lives in the user's runtime folder when there is one (private, 0700), otherwise in
// the temporary folder; its name carries the user id either way, so two users never meet. A
// socket file left by a crashed instance refuses connections; it is removed and the claim
// succeeds. A lock file beside the socket keeps two simultaneous starts from both winning.

#include <QObject>
#include <QString>

class QLocalServer;

namespace kv::app {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(QString key = QStringLiteral("KorvaneDVD Orlith"),
                          QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when this process is the first (it now listens); false when another instance runs
  // (it has been asked to restore itself) or the socket could not be set up at all.
  bool claim();
  bool isFirst() const { return server_ != nullptr; }

  // Full path of the socket this key uses.
  QString socketPath() const { return socketPath_; }

  // The socket name for a key and a user id: letters, digits, '-', '_' and '.' only.
  static QString serverNameFor(const QString& key, unsigned userId);

  // The one message a second start sends.
  static constexpr char kRestoreMessage[] = "restore\n";

 signals:
  // A second start asked this (first) instance to restore its windows.
  void restoreRequested();

 private:
  enum class Peer { Answered, Stale, Unreachable };
  Peer askRunningInstance();
  bool listen();
  void acceptConnections();

  QString socketPath_;
  QLocalServer* server_ = nullptr;
};

}  // namespace kv::app
