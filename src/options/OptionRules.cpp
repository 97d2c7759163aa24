/*
 * Picks the entry that each list control of the options dialog selects for a stored value, and
 * builds the DVD language lists. The functions share no state. A list made by dvdLanguageList is
 * what languageEntryFor searches, and it falls back to entry 0, the default caption.
 */
#include "options/OptionRules.h"

#include "skin/SkinCatalog.h"

namespace kv::options {

QList<LanguageEntry> dvdLanguageList(const QString& defaultCaption,
                                     const std::function<QString(int id)>& nameOf) {
  QList<LanguageEntry> entries{{defaultCaption, kDefaultLanguageId}};
  for (int id = kFirstLanguageId; id <= kLastLanguageId; ++id)
    if (QString name = nameOf(id); !name.isEmpty()) entries.append({std::move(name), id});
  return entries;
}

int languageEntryFor(int storedId, const QList<LanguageEntry>& entries) {
  // Starting at 1 keeps the default entry out of the search. A stored 1024 whose nameOf text is
  // not empty matches its enumerated copy; otherwise it lands on 0.
  for (int i = 1; i < entries.size(); ++i)
    if (entries[i].id == storedId) return i;
  return 0;
}

int driveEntryFor(const QString& stored, const QStringList& driveNames) {
  if (driveNames.isEmpty()) return -1;
  for (int i = 0; i < driveNames.size(); ++i)
    if (driveNames[i].compare(stored, Qt::CaseInsensitive) == 0) return i;
  // A stored name that no drive matches selects the first drive, not nothing.
  return 0;
}

int skinEntryFor(const QString& stored, const QStringList& skins) {
  return int(skins.indexOf(skin::resolveSkinName(stored)));
}

AutoSkinBox autoSkinBox(bool stored, int skinCount) {
  const bool several = skinCount > 1;
  // With one skin and stored true this gives {false, false}, so the box is disabled and unticked.
  return {several, stored && several};
}

}  // namespace kv::options
