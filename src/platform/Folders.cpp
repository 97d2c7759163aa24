#include "platform/Folders.h"

#include "platform/BuildConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace kv::platform {

namespace {

constexpr auto kAppFolder = "KorvaneDVD";

QString g_installRoot;
QString g_skinWorkFolder;

QString xdgFolder(const char* variable, const QString& fallbackUnderHome) {
  QString value = qEnvironmentVariable(variable);
  if (value.isEmpty() || !QDir::isAbsolutePath(value))
    value = QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
  return QDir::cleanPath(value);
}

QString executableFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

}  // namespace

QString joinPath(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  if (folder.endsWith(QLatin1Char('/'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

QString installRoot() {
  if (!g_installRoot.isEmpty()) return g_installRoot;
  const QString env = qEnvironmentVariable("KORVANEDVD_ROOT");
  if (!env.isEmpty()) return QDir::cleanPath(env);
  // <root>/bin/korvanedvd -> <root>
  return QDir::cleanPath(executableFolder() + QStringLiteral("/.."));
}

void setInstallRoot(const QString& root) { g_installRoot = QDir::cleanPath(root); }

QString configFolder() {
  return joinPath(xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")),
                  QLatin1String(kAppFolder));
}

QString userDataFolder() {
  return joinPath(xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")),
                  QLatin1String(kAppFolder));
}

QString shippedDataFolder() {
  return QDir::cleanPath(installRoot() + QStringLiteral("/" KV_BIN_SUBDIR "/" KV_REL_DATA_DIR));
}

QString codecFolder() {
  return QDir::cleanPath(installRoot() + QStringLiteral("/" KV_BIN_SUBDIR "/" KV_REL_CODEC_DIR));
}

QString documentsFolder() {
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) docs = QDir::homePath();
  return docs;
}

QString wallpaperFolder() { return joinPath(userDataFolder(), QStringLiteral("Wallpaper")); }

QString skinWorkFolder() {
  if (!g_skinWorkFolder.isEmpty()) return g_skinWorkFolder;
  QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (base.isEmpty() || !QFileInfo(base).isDir()) base = QDir::tempPath();
  const QString path = joinPath(
      base,
      QStringLiteral("korvanedvd-%1-%2").arg(::getuid()).arg(QCoreApplication::applicationPid()));
  // A leftover of a crashed process with the same pid is ours to replace, but only if it is a
  // real folder owned by us; anything else (a link planted by someone) is refused.
  QFileInfo info(path);
  if (info.exists() || info.isSymLink()) {
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid()) return {};
    QDir(path).removeRecursively();
  }
  if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) return {};
  g_skinWorkFolder = path;
  return g_skinWorkFolder;
}

void removeSkinWorkFolder() {
  if (g_skinWorkFolder.isEmpty()) return;
  QDir(g_skinWorkFolder).removeRecursively();
  g_skinWorkFolder.clear();
}

QString findDataFile(const QString& name) {
  const QString user = joinPath(userDataFolder(), name);
  if (QFileInfo::exists(user)) return user;
  const QString shipped = joinPath(shippedDataFolder(), name);
  if (QFileInfo::exists(shipped)) return shipped;
  return user;
}

void seedUserData(const QStringList& names) {
  const QString folder = userDataFolder();
  QDir().mkpath(folder);
  for (const QString& name : names) {
    const QString target = joinPath(folder, name);
    const QString source = joinPath(shippedDataFolder(), name);
    if (!QFileInfo::exists(target) && QFileInfo::exists(source)) QFile::copy(source, target);
  }
}

}  // namespace kv::platform
