#include "options/AssociationTypes.h"

#include "platform/Folders.h"
#include "settings/LineList.h"

#include <QSet>

namespace kv::options {

namespace {
const QString kChosenTypes = QStringLiteral("AssociationsType.ini");
}

QStringList associationTypeList() {
  QStringList types;
  QSet<QString> seen;
  for (const QString& line :
       settings::loadLines(platform::findDataFile(QStringLiteral("ListFileType.ini")))) {
    const QString mask = line.trimmed();
    if (mask.isEmpty() || seen.contains(mask.toLower())) continue;
    seen.insert(mask.toLower());
    types << mask;
  }
  return types;
}

QStringList chosenAssociationTypes() {
  return settings::loadLines(platform::joinPath(platform::userDataFolder(), kChosenTypes));
}

QList<bool> tickedAssociationTypes(const QStringList& types, const QStringList& chosen) {
  QSet<QString> wanted;
  for (const QString& line : chosen) wanted.insert(line.trimmed().toLower());
  QList<bool> ticked;
  for (const QString& type : types) ticked << wanted.contains(type.trimmed().toLower());
  return ticked;
}

bool saveChosenAssociationTypes(const QStringList& chosen) {
  return settings::saveLines(platform::joinPath(platform::userDataFolder(), kChosenTypes), chosen);
}

}  // namespace kv::options
