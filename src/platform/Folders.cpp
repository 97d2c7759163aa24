/*
 * Resolves the program's folders. The install root comes from setInstallRoot, then
 * KORVANEDVD_ROOT, then the parent of the executable's folder. Config and user data sit under the
 * XDG folders with home fallbacks, and shipped data and codecs sit under the root by build
 * constants. The skin work folder is made once per process in a private runtime folder or the temp
 * folder and cached in g_skinWorkFolder until removeSkinWorkFolder; each attempt to make it first
 * removes leftovers of dead processes. findDataFile and seedUserData prefer the user's copy to the
 * shipped one.
 */
#include "platform/Folders.h"

#include "platform/BuildConfig.h"
#include "platform/LocalBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace kv::platform {

namespace {

constexpr auto kAppFolder = "KorvaneDVD";

QString g_installRoot;
QString g_skinWorkFolder;

// A relative or empty value is replaced: with XDG_CONFIG_HOME unset and home /home/u, the config
// base becomes /home/u/.config.
QString xdgFolder(const char* variable, const QString& fallbackUnderHome) {
  QString value = qEnvironmentVariable(variable);
  if (value.isEmpty() || !QDir::isAbsolutePath(value))
    value = QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
  return QDir::cleanPath(value);
}

QString executableFolder() {
  // Before a QCoreApplication exists, the folder comes from the /proc/self/exe link.
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

}  // namespace

QString joinPath(const QString& folder, const QString& name) {
  // For example, ("", "a") gives "a", ("/x/", "a") gives "/x/a" and ("/x", "a") gives "/x/a".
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

namespace {

bool isOurRealFolder(const QString& path) {
  struct stat st {};
  // lstat does not follow links, so a symlink to a folder fails; the owner must be the real user.
  return ::lstat(toLocalBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == ::getuid();
}

// XDG_RUNTIME_DIR when it is a folder of ours that no one else may write into (where a
// predictable name is safe); empty otherwise.
QString privateRuntimeFolder() {
  const QString runtime = fromLocalBytes(qgetenv("XDG_RUNTIME_DIR"));
  if (!QDir::isAbsolutePath(runtime)) return {};
  struct stat st {};
  if (::stat(toLocalBytes(runtime).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != ::getuid() || (st.st_mode & (S_IWGRP | S_IWOTH)))
    return {};
  return QDir::cleanPath(runtime);
}

// uid 1000 gives "korvanedvd-1000-".
QString workFolderPrefix() { return QStringLiteral("korvanedvd-%1-").arg(::getuid()); }

bool processAlive(qint64 pid) {
  // Signal 0 only tests whether the process exists; EPERM means it exists under another user. The
  // range test keeps the cast to pid_t from narrowing.
  return pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
         (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

void removeStaleSkinWorkFolders(const QString& base) {
  const QString prefix = workFolderPrefix();
  const QStringList names = QDir(base).entryList({prefix + QLatin1Char('*')},
                                                 QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
  for (const QString& name : names) {
    // korvanedvd-<uid>-<pid> or korvanedvd-<uid>-<pid>-<mkdtemp suffix>
    QStringView rest = QStringView(name).sliced(prefix.size());
    if (const qsizetype dash = rest.indexOf(QLatin1Char('-')); dash >= 0) rest.truncate(dash);
    bool ok = false;
    const qint64 pid = rest.toLongLong(&ok);
    // Names without a number, this process's own folder and folders of live processes are kept.
    if (!ok || pid == QCoreApplication::applicationPid() || processAlive(pid)) continue;
    const QString path = joinPath(base, name);
    // Ownership is checked again just before removal, so a link or another user's folder is left
    // alone.
    if (isOurRealFolder(path)) QDir(path).removeRecursively();
  }
}

QString skinWorkFolder() {
  // Failures return empty without caching, so a later call tries again.
  if (!g_skinWorkFolder.isEmpty()) return g_skinWorkFolder;
  const QString runtime = privateRuntimeFolder();
  QString base = runtime.isEmpty() ? QDir::tempPath() : runtime;
  // If the temp path is relative, /tmp is used instead.
  if (!QDir::isAbsolutePath(base)) base = QStringLiteral("/tmp");
  removeStaleSkinWorkFolders(base);
  const QString name = workFolderPrefix() + QString::number(QCoreApplication::applicationPid());
  QString path;
  if (!runtime.isEmpty()) {
    path = joinPath(base, name);
    // A leftover of a crashed process with the same pid is ours to replace, but only if it is a
    // real folder owned by us; anything else (a link planted by someone) is refused.
    QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
      if (!isOurRealFolder(path)) return {};
      QDir(path).removeRecursively();
    }
    if (::mkdir(toLocalBytes(path).constData(), 0700) != 0) return {};
  } else {
    // A shared temp folder: a name no one can guess beforehand, made only if it is new.
    QByteArray pattern = toLocalBytes(joinPath(base, name + QStringLiteral("-XXXXXX")));
    if (!::mkdtemp(pattern.data())) return {};
    path = fromLocalBytes(pattern);
  }
  // Both branches end with this check that the result is a real folder owned by the user.
  if (!isOurRealFolder(path)) return {};
  g_skinWorkFolder = path;
  return g_skinWorkFolder;
}

void removeSkinWorkFolder() {
  // Does nothing if no work folder was made or it was already removed.
  if (g_skinWorkFolder.isEmpty()) return;
  QDir(g_skinWorkFolder).removeRecursively();
  g_skinWorkFolder.clear();
}

QString findDataFile(const QString& name) {
  const QString user = joinPath(userDataFolder(), name);
  if (QFileInfo::exists(user)) return user;
  const QString shipped = joinPath(shippedDataFolder(), name);
  if (QFileInfo::exists(shipped)) return shipped;
  // When neither copy exists, the user path is returned as the place to write.
  return user;
}

void seedUserData(const QStringList& names) {
  const QString folder = userDataFolder();
  QDir().mkpath(folder);
  for (const QString& name : names) {
    const QString target = joinPath(folder, name);
    const QString source = joinPath(shippedDataFolder(), name);
    // Only missing files are copied, so the user's own copies are never overwritten.
    if (!QFileInfo::exists(target) && QFileInfo::exists(source)) QFile::copy(source, target);
  }
}

}  // namespace kv::platform
