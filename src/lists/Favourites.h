#pragma once
// The favourites: a short list of media files, oldest first, capped at "Favorites"/"MaxCount",
// kept in "FavoritesList.ini" (one path a line) in the user data folder, read at start-up and
// written whole at every change that is confirmed. The same file may be a favourite twice; a
// favourite whose file went keeps its place but shows and opens nothing. Qt Core.

#include <QObject>
#include <QStringList>

namespace kv::lists {

// A favourite's caption: its file name, cut to 38 characters and "..." when longer.
QString favouriteCaption(const QString& path);

class Favourites : public QObject {
  Q_OBJECT
 public:
  explicit Favourites(QObject* parent = nullptr);

  static QString filePath();
  const QStringList& paths() const { return paths_; }
  // The oldest favourite (the start action "first favourite"); empty when none.
  QString first() const { return paths_.value(0); }

  // The media file that plays, at the end; the oldest goes when the list is full. Saved.
  void addCurrent(const QString& mediaPath);
  // The manager's edits, on the live list; saved and shown at the next save().
  void append(const QString& path);
  void removeAt(int index);
  void clear();
  // The manager's OK: the cap, then one entry off the front when the list holds that many.
  void confirm(int maxCount);
  // Writes the list; a file that cannot be written keeps the change in memory only.
  void save();

 signals:
  // The list was saved: the menus show it again.
  void saved();

 private:
  QStringList paths_;
};

}  // namespace kv::lists
