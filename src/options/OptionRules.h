#pragma once
// The rules by which the options dialog's lists pick their entry from a stored value, and the
// DVD language lists' entries.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace kv::options {

// The identifier of the DVD language lists' first entry, "default".
inline constexpr int kDefaultLanguageId = 1024;
// The locale identifiers the lists enumerate, inclusive.
inline constexpr int kFirstLanguageId = 1000;
inline constexpr int kLastLanguageId = 2000;

struct LanguageEntry {
  QString name;
  int id = 0;
};

// Entry 0 is `defaultCaption` with the identifier 1024; then every identifier 1000 .. 2000 whose
// name (`nameOf`) is not empty, in identifier order.
QList<LanguageEntry> dvdLanguageList(const QString& defaultCaption,
                                     const std::function<QString(int id)>& nameOf);
// The entry to select for a stored identifier: the enumerated entry of that identifier, else the
// default entry (0).
int languageEntryFor(int storedId, const QList<LanguageEntry>& entries);

// The drive list's entry for the stored drive name (compared without case): that drive, else
// the first; -1 when there is no drive.
int driveEntryFor(const QString& stored, const QStringList& driveNames);

// The skin list's entry for the stored name (legacy names resolved); -1 when it is not listed.
int skinEntryFor(const QString& stored, const QStringList& skins);

// "Change skin automatically" means something only with more than one skin: enabled then, and
// shown ticked only then.
struct AutoSkinBox {
  bool enabled;
  bool ticked;
};
AutoSkinBox autoSkinBox(bool stored, int skinCount);

// A drop-down list of integers shows entry `value` when it has one, else nothing (-1); OK writes
// the entry shown, -1 when none.
inline int dropDownEntryFor(int value, int entryCount) {
  return value >= 0 && value < entryCount ? value : -1;
}

}  // namespace kv::options
