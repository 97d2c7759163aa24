#pragma once
// The language packs the player offers, by identifier: the two built-in packs first (0
// "简体中文", 1 "繁体中文"), then the packs found as files "<Name>.rtf" in the "Languages"
// folders, identifiers 2 onwards in name order. A file pack is listed only when it is complete
// (all lines 0-438, line 1 a number); its name is the file name without extension.

#include "lang/LanguagePack.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kv::lang {

inline constexpr int kBuiltInPackCount = 2;

// The inflated document of a built-in pack (in memory only). Empty for another index.
QByteArray builtInPackDocument(int index);

class PackCatalog {
 public:
  // Only the built-in packs.
  PackCatalog();

  // The built-in packs plus the complete packs in `folders`; a name found in an earlier folder
  // hides the same name in a later one.
  static PackCatalog withFolders(const QStringList& folders);
  // The "Languages" folders of the program: the user data folder's first, then the shipped one.
  static QStringList defaultFolders();

  int count() const { return static_cast<int>(entries_.size()); }
  bool contains(int id) const { return id >= 0 && id < count(); }
  QString name(int id) const;
  // Empty for a built-in pack.
  QString filePath(int id) const;

  // Reads and parses a pack; empty when the identifier is unknown or a file pack can no longer
  // be read as a complete pack.
  std::optional<LanguagePack> load(int id) const;

  static constexpr qint64 kMaxPackFileSize = 4 * 1024 * 1024;

 private:
  struct Entry {
    QString name;
    QString filePath;
  };
  std::vector<Entry> entries_;
};

}  // namespace kv::lang
