#pragma once
// The in-memory copy of a typed store: sections of lines in file order, with indexes so that
// reading or rewriting any key costs the same in a store of ten entries or a hundred thousand,
// and reading a value of n chunks costs n lookups.
//
// The file's own bytes are kept: every line read stays as it was (its line end too) unless the
// store deletes or rewrites that entry, so a value that is not UTF-8, a comment or a line the
// store does not understand comes out of a rewrite as it went in. Lines the store writes take
// the line end of the file's first line.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <deque>
#include <vector>

namespace kv::settings {

// One line of a section: an entry ("name=value") or a line kept without being understood (a
// comment, a blank line between entries, a line without a name).
struct StoreEntry {
  QByteArray raw;             // the line as in the file, line end included
  QString name;               // the whole entry name, key@Simple@Type@chunk (empty for other lines)
  QString key;                // field 1
  QString type;               // field 3
  qsizetype valueStart = -1;  // where the value starts in `raw`; -1 for other lines
  qsizetype valueLength = 0;
  bool simple = false;
  bool alive = true;  // deleted entries stay as tombstones until the section is compacted

  bool isEntry() const { return valueStart >= 0; }
  // As in the file (escaped, not decoded).
  QByteArrayView value() const { return QByteArrayView(raw).sliced(valueStart, valueLength); }
};

// An entry name as a hash key that matches without regard to case (as QString::compare with
// Qt::CaseInsensitive does), without a lower-case copy of every name.
struct FoldedName {
  QString text;
  friend bool operator==(const FoldedName& a, const FoldedName& b) {
    return a.text.compare(b.text, Qt::CaseInsensitive) == 0;
  }
};
size_t qHash(const FoldedName& name, size_t seed = 0);

class StoreSection {
 public:
  StoreSection(QString name, QByteArray header, QByteArray lineEnd);

  const QString& name() const { return name_; }
  // A new entry at the end of the section (before its trailing blank lines).
  void append(const QString& name, QByteArrayView value);
  // A line read from the file (without its line end in `content`).
  void appendLine(QByteArray raw, QByteArrayView content);
  // The first live entry of the key whose second field is "Simple", or nullptr.
  const StoreEntry* firstSimple(const QString& key) const;
  // True when every live "Simple" entry of the key has the type `type`.
  bool simpleEntriesAllOfType(const QString& key, const QString& type) const;
  // Looks an entry name up without regard to case; nullptr when absent.
  const StoreEntry* findName(const QString& name) const;
  // Removes the key's entries; with `type` set, only the "Simple" ones of that type.
  void remove(const QString& key, const QString* type = nullptr);
  // Drops every line: the section is gone from the file.
  void clear();
  QStringList keys() const;
  template <typename F>
  void forEachLive(F&& f) const {
    for (const StoreEntry& e : entries_)
      if (e.alive && e.isEntry()) f(e);
  }
  bool empty() const { return live_ == 0; }

  // Blank lines at the section's end; kept apart so that new entries go before them.
  void setTrailer(QByteArray blankLines);
  bool hasTrailer() const { return !trailer_.isEmpty(); }
  // A section read from the file keeps its header and kept lines even without entries.
  void setFromFile(bool fromFile) { fromFile_ = fromFile; }
  void serialize(QByteArray& out) const;

 private:
  void push(StoreEntry entry);
  void index(int position);
  void compact();

  QString name_;
  QByteArray header_;
  QByteArray lineEnd_;
  QByteArray trailer_;
  bool fromFile_ = false;
  std::vector<StoreEntry> entries_;
  // Live entry positions, ascending (most keys and names have one entry: no allocation).
  using Positions = QVarLengthArray<int, 1>;
  struct KeyPositions {
    Positions all;
    Positions simple;  // of the "Simple" entries
  };
  QHash<QString, KeyPositions> byKey_;   // keys match exactly
  QHash<FoldedName, Positions> byName_;  // entry names match without case
  int live_ = 0;
  int dead_ = 0;
};

class StoreData {
 public:
  // Parses an INI text. Lines "[name]" open a section (a repeated name continues the first
  // section of that name, compared without case); "name=value" lines are entries; every other
  // line is kept where it was, lines before the first section included.
  static StoreData parse(QByteArray text);
  // The text again: lines read come out as they were; each section ends with a blank line.
  QByteArray serialize() const;

  StoreSection* find(const QString& section);
  StoreSection& obtain(const QString& section);
  void erase(const QString& section);
  QStringList sectionNames() const;

  bool dirty = false;

 private:
  StoreSection& add(const QString& section, QByteArray header);

  QByteArray text_;      // the file as read; the lines read refer to it
  QByteArray preamble_;  // lines before the first section
  QByteArray lineEnd_ = "\n";
  std::deque<StoreSection> sections_;  // stable addresses while sections are added
  QHash<QString, int> byLowerName_;
};

}  // namespace kv::settings
