/*
 * Lists installed skin packages and picks skins by name. scanSkinPackages walks the folders from
 * skinFolders in order and keeps only packages whose header title equals kThemeTitle. A name
 * listed from an earlier folder hides the same name in later ones. packagePathFor and nextSkinName
 * then search the list it returns, and resolveSkinName maps stored English names to shipped
 * package names.
 */
#include "skin/SkinCatalog.h"

#include "platform/Folders.h"
#include "skin/ThemeArchive.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace kv::skin {

namespace {

struct LegacyName {
  const char* stored;
  const char* package;
};
constexpr LegacyName kLegacyNames[] = {
    {"Default", "标准界面"},
    {"BlueCrystal", "蓝色水晶"},
    {"FirePhoenix", "浴火凤凰"},
};

constexpr QLatin1StringView kExtension(".Theme");

}  // namespace

QString resolveSkinName(const QString& stored) {
  for (const LegacyName& legacy : kLegacyNames)
    if (stored == QLatin1String(legacy.stored)) return QString::fromUtf8(legacy.package);
  return stored;
}

QStringList skinFolders() {
  QStringList folders;
  folders << kv::platform::joinPath(kv::platform::userDataFolder(), QStringLiteral("Skins"));
  const QString shipped =
      kv::platform::joinPath(kv::platform::shippedDataFolder(), QStringLiteral("Skins"));
  if (!folders.contains(shipped)) folders << shipped;
  return folders;
}

std::vector<SkinEntry> scanSkinPackages(
    const QStringList& folders,
    const std::function<void(const QString& path, const QString& error)>& onUnreadable) {
  std::vector<SkinEntry> found;
  QSet<QString> earlier;  // names listed from earlier folders hide later ones
  const QByteArray wanted(kThemeTitle);
  for (const QString& folder : folders) {
    std::vector<SkinEntry> here;
    QDirIterator it(folder, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QFileInfo info(it.next());
      const QString file = info.fileName();
      // At least one character must precede the extension, so a file named just ".Theme" is
      // skipped.
      if (file.size() <= kExtension.size() || !file.endsWith(kExtension, Qt::CaseInsensitive))
        continue;
      here.push_back({file.left(file.size() - kExtension.size()), info.absoluteFilePath()});
    }
    std::sort(here.begin(), here.end(), [](const SkinEntry& a, const SkinEntry& b) {
      return a.name != b.name ? a.name < b.name : a.path < b.path;
    });
    QSet<QString> listedHere;
    for (SkinEntry& entry : here) {
      // earlier holds only names from previous folders, so two packages of one name in the same
      // folder are both kept, in path order.
      if (earlier.contains(entry.name)) continue;
      const auto title = readThemeTitle(entry.path);
      if (!title) {
        // A file that cannot be read as a package is reported, while a readable package with
        // another title is dropped without a report.
        if (onUnreadable) onUnreadable(entry.path, title.error());
        continue;
      }
      if (*title != wanted) continue;
      listedHere.insert(entry.name);
      found.push_back(std::move(entry));
    }
    earlier.unite(listedHere);
  }
  // The sort is stable, so equal names keep their path order and packagePathFor returns the first
  // of them.
  std::stable_sort(found.begin(), found.end(),
                   [](const SkinEntry& a, const SkinEntry& b) { return a.name < b.name; });
  return found;
}

QString packagePathFor(const QString& name, const std::vector<SkinEntry>& list,
                       const QStringList& folders) {
  for (const SkinEntry& entry : list)
    if (entry.name == name) return entry.path;
  // Before the folder search, empty names, names with '/' or NUL, and ".." are refused. Only the
  // top of each folder is searched and only the file's existence is checked, so this can return a
  // package the scan left out.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") ||
      name.contains(QChar(0)))
    return {};
  for (const QString& folder : folders) {
    const QString path = kv::platform::joinPath(folder, name + kExtension);
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

QString nextSkinName(const QString& current, const std::vector<SkinEntry>& list) {
  if (list.empty()) return {};
  std::size_t position = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == current) position = i;
  return list[(position + 1) % list.size()].name;
}

}  // namespace kv::skin
