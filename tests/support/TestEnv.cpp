/*
 * Holds the sandbox root that main sets before the tests run, and makes, writes and reads fixture
 * files beneath it; only stageDir reads the environment instead.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace kv::test {

namespace {
QString g_root;
}

void setSandboxRoot(const QString& root) { g_root = root; }

QString sandboxRoot() { return g_root; }

QString makeTempFolder(const QString& hint) {
  // Eight hex digits of a random UUID keep apart two folders made with the same hint.
  const QString path = g_root + QStringLiteral("/work/") + hint + QLatin1Char('-') +
                       QUuid::createUuid().toString(QUuid::Id128).left(8);
  QDir().mkpath(path);
  return path;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // A short write counts as a failure, as a failed open does.
  return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QString stageDir() {
  const QByteArray env = qgetenv("KORVANEDVD_ROOT");
  return env.isEmpty() ? QStringLiteral(KV_STAGE_DIR) : QString::fromLocal8Bit(env);
}

}  // namespace kv::test
