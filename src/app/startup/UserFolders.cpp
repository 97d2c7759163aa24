#include "app/startup/UserFolders.h"

#include "app/startup/Logging.h"
#include "platform/Folders.h"
#include "settings/SettingKeys.h"

#include <QDir>
#include <QFileInfo>

namespace kv::app {

namespace {

constexpr const char* kMediaFolders[] = {"KorvaneDVD/Capture", "KorvaneDVD/Playlist"};

QString withSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder.append(QLatin1Char('/'));
  return folder;
}

QString existingFolderOrDefault(settings::StringKey key) {
  const QString stored = settings::read(key);
  if (!stored.isEmpty() && QFileInfo(stored).isDir()) return withSlash(stored);
  return withSlash(settings::defaultText(key.def()));
}

}  // namespace

bool makeUserMediaFolders() {
  const QString documents = platform::documentsFolder();
  bool ok = true;
  for (const char* sub : kMediaFolders) {
    const QString path = platform::joinPath(documents, QString::fromLatin1(sub));
    if (!QDir().mkpath(path)) {
      qCWarning(lcStartup, "user folders: cannot create %s", qPrintable(path));
      ok = false;
    }
  }
  return ok;
}

QString captureFolder() {
  return existingFolderOrDefault(settings::keys::normal_set::CaptureDirectory);
}

QString bookmarkFolder() {
  return existingFolderOrDefault(settings::keys::normal_set::BookmarkDirectory);
}

}  // namespace kv::app
