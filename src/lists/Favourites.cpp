#include "lists/Favourites.h"

#include "platform/Folders.h"
#include "settings/LineList.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <QFileInfo>

namespace kv::lists {

namespace keys = kv::settings::keys;

namespace {
constexpr int kLongestCaption = 38;
}

QString favouriteCaption(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  return name.size() > kLongestCaption ? name.left(kLongestCaption) + QStringLiteral("...") : name;
}

Favourites::Favourites(QObject* parent) : QObject(parent) {
  paths_ = settings::loadLines(filePath());
  paths_.removeAll(QString());
}

QString Favourites::filePath() {
  return platform::userDataFolder() + QStringLiteral("/FavoritesList.ini");
}

void Favourites::addCurrent(const QString& mediaPath) {
  if (mediaPath.isEmpty()) return;
  if (paths_.size() >= settings::read(keys::favorites::MaxCount) && !paths_.isEmpty())
    paths_.removeFirst();
  paths_ << mediaPath;
  save();
}

void Favourites::append(const QString& path) {
  if (!path.isEmpty()) paths_ << path;
}

void Favourites::removeAt(int index) {
  if (index >= 0 && index < paths_.size()) paths_.removeAt(index);
}

void Favourites::clear() { paths_.clear(); }

void Favourites::confirm(int maxCount) {
  settings::write(keys::favorites::MaxCount, maxCount);
  // One entry goes, even when more are over the cap.
  if (paths_.size() >= maxCount && !paths_.isEmpty()) paths_.removeFirst();
  save();
}

void Favourites::save() {
  settings::saveLines(filePath(), paths_);
  emit saved();
}

}  // namespace kv::lists
