#pragma once
// The in-memory copy of a typed store: sections of entries in file order, with indexes so that
// reading or rewriting any key costs the same in a store of ten entries or a hundred thousand.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace kv::settings {

struct StoreEntry {
  QString name;   // the whole entry name, key@Simple@Type@chunk
  QString value;  // as in the file (escaped)
  QString key;    // field 1
  QString type;   // field 3
  bool simple = false;
  bool alive = true;  // deleted entries stay as tombstones until the section is compacted
};

class StoreSection {
 public:
  explicit StoreSection(QString name) : name_(std::move(name)) {}

  const QString& name() const { return name_; }
  void append(const QString& name, const QString& value);
  // The first live entry of the key whose second field is "Simple", or nullptr.
  const StoreEntry* firstSimple(const QString& key) const;
  // Looks an entry name up without regard to case; nullptr when absent.
  const StoreEntry* findName(const QString& name) const;
  // Removes the key's entries; with `type` set, only the "Simple" ones of that type.
  void remove(const QString& key, const QString* type = nullptr);
  QStringList keys() const;
  template <typename F>
  void forEachLive(F&& f) const {
    for (const StoreEntry& e : entries_)
      if (e.alive) f(e);
  }
  bool empty() const { return live_ == 0; }

 private:
  void compact();
  void index(int position);

  QString name_;
  std::vector<StoreEntry> entries_;
  // Lower-case field 1 -> positions, ascending. Keys match exactly and entry names without
  // case, so both lookups start from the key folded to lower case.
  QHash<QString, std::vector<int>> byKey_;
  int live_ = 0;
};

class StoreData {
 public:
  // Parses an INI text. Lines "[name]" open a section (a repeated name continues the first
  // section of that name, compared without case); "name=value" lines are entries; other lines
  // and lines before the first section are dropped.
  static StoreData parse(const QByteArray& text);
  QByteArray serialize() const;

  StoreSection* find(const QString& section);
  StoreSection& obtain(const QString& section);
  void erase(const QString& section);
  QStringList sectionNames() const;

  bool dirty = false;

 private:
  std::deque<StoreSection> sections_;  // stable addresses while sections are added
  QHash<QString, int> byLowerName_;
};

}  // namespace kv::settings
