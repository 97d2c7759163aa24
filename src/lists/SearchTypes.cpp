#include "lists/SearchTypes.h"

#include "platform/Folders.h"
#include "settings/LineList.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

namespace kv::lists {

namespace {
const QString kSearchTypes = QStringLiteral("SearchFileType.ini");
}

QList<SearchPlace> searchPlaces() {
  QList<SearchPlace> places{{QDir::homePath(), QDir::homePath()},
                            {QStringLiteral("/"), QStringLiteral("/")}};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // Disks only: not the root again, not the system's memory and pseudo file systems.
    if (!volume.isValid() || !volume.isReady() || volume.isRoot() ||
        !volume.device().startsWith("/dev/"))
      continue;
    const QString folder = volume.rootPath();
    if (folder.startsWith(QStringLiteral("/boot")) || folder == QDir::homePath()) continue;
    const QString name = volume.displayName();
    places << SearchPlace{
        name == folder ? folder : name + QStringLiteral(" (") + folder + QLatin1Char(')'), folder};
  }
  return places;
}

QStringList listFileTypes() {
  return settings::loadLines(platform::findDataFile(QStringLiteral("ListFileType.ini")));
}

QStringList searchFileTypes() { return settings::loadLines(platform::findDataFile(kSearchTypes)); }

QList<bool> tickedSearchTypes(const QStringList& types) {
  QFile file(platform::findDataFile(kSearchTypes));
  constexpr qint64 kLargest = 1024 * 1024;  // a list of masks, never more
  const QString text =
      file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.read(kLargest)) : QString();
  QList<bool> ticked;
  for (const QString& type : types) ticked << (!type.isEmpty() && text.contains(type));
  return ticked;
}

bool saveSearchFileTypes(const QStringList& types) {
  QDir().mkpath(platform::userDataFolder());
  return settings::saveLines(platform::joinPath(platform::userDataFolder(), kSearchTypes), types);
}

}  // namespace kv::lists
