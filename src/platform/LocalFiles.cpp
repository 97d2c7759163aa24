/*
 * Wraps POSIX calls so that paths held as QStrings reach the system as the exact bytes
 * toLocalBytes gives, and names read from the system come back through fromLocalBytes. Each check,
 * open or creation encodes the path once per call, and nothing is kept between calls.
 */
#include "platform/LocalFiles.h"

#include "platform/LocalBytes.h"

#include <QFile>
#include <QUrl>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::platform {

std::optional<QString> localPathOfFileUri(const QString& uri) {
  const QUrl url(uri, QUrl::StrictMode);
  if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
    return std::nullopt;
  if (!url.host().isEmpty() && url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive))
    return std::nullopt;
  // Clearing the host makes toLocalFile give a plain path; with "localhost" kept, Qt would return
  // the "//host/path" form.
  QUrl local = url;
  local.setHost(QString());
  const QString path = local.toLocalFile();
  if (path.isEmpty()) return std::nullopt;
  return path;
}

namespace {

// stat follows links, so a link counts as what it points to; an empty path fails before any system
// call.
bool statOf(const QString& path, struct stat& st) {
  return !path.isEmpty() && ::stat(toLocalBytes(path).constData(), &st) == 0;
}

}  // namespace

bool localPathExists(const QString& path) {
  struct stat st {};
  return statOf(path, st);
}

bool isLocalFile(const QString& path) {
  struct stat st {};
  return statOf(path, st) && S_ISREG(st.st_mode);
}

bool isReadableLocalFile(const QString& path) {
  return isLocalFile(path) && ::access(toLocalBytes(path).constData(), R_OK) == 0;
}

bool isLocalFolder(const QString& path) {
  struct stat st {};
  return statOf(path, st) && S_ISDIR(st.st_mode);
}

bool openLocalFile(QFile& file, const QString& path) {
  if (path.isEmpty()) return false;
  const int fd = ::open(toLocalBytes(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // With AutoCloseHandle the QFile takes over the descriptor and closes it; only when QFile
  // refuses it is it closed here.
  if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
  ::close(fd);
  return false;
}

bool makeLocalFolder(const QString& path) {
  return !path.isEmpty() && ::mkdir(toLocalBytes(path).constData(), 0777) == 0;
}

std::vector<LocalEntry> listLocalFolder(const QString& folder, bool withHidden) {
  std::vector<LocalEntry> entries;
  DIR* dir = ::opendir(toLocalBytes(folder).constData());
  if (!dir) return entries;
  const int fd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const QByteArrayView name(e->d_name);
    if (name == "." || name == "..") continue;
    if (!withHidden && name.startsWith('.')) continue;
    struct stat st {};
    // fstatat relative to the open folder follows links, so a link to a folder is listed as a
    // folder and one to nothing is skipped.
    if (::fstatat(fd, e->d_name, &st, 0) != 0) continue;  // a dangling link
    LocalEntry entry;
    entry.name = fromLocalBytes(name);
    entry.folder = S_ISDIR(st.st_mode);
    entry.size = st.st_size;
    entry.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return entries;
}

}  // namespace kv::platform
