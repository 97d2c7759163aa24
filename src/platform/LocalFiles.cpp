#include "platform/LocalFiles.h"

#include "platform/LocalBytes.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::platform {

namespace {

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
  if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
  ::close(fd);
  return false;
}

}  // namespace kv::platform
