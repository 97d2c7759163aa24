/*
 * Keeps the desktop's default application for each type in step with the user's choice, and
 * remembers what each type had before. updateAssociations reads mimeapps.list and the
 * remembered-defaults file and parses both. It then lets applyAssociations edit the parsed list
 * and the map together, and writes back only what differs: the remembered defaults first, then
 * mimeapps.list. parsePreviousDefaults and previousDefaultsText turn the map into "type=value"
 * lines and back, so it lasts between runs. writeAtomically is the one write path for both files.
 */
#include "desktop/Associations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kv::desktop {

namespace {

const QString kDefaults = QString::fromLatin1(kDefaultApplications);
const QString kAdded = QString::fromLatin1(kAddedAssociations);

// An empty list removes the key instead of writing "type=" with no applications, so an emptied
// entry leaves the file.
void setOrRemove(MimeAppsList& list, const QString& section, const QString& type,
                 const QStringList& ids) {
  if (ids.isEmpty())
    list.remove(section, type);
  else
    list.setValue(section, type, MimeAppsList::joinList(ids));
}

Result<std::optional<QString>> readIfThere(const QString& path) {
  QFile file(path);
  // A missing file is a success holding nullopt, so callers can tell "absent" from "empty";
  // updateAssociations relies on this to avoid creating an empty remembered-defaults file.
  if (!file.exists()) return std::optional<QString>{};
  if (!file.open(QIODevice::ReadOnly))
    return failure(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  return std::optional<QString>{QString::fromUtf8(file.readAll())};
}

}  // namespace

void applyAssociations(MimeAppsList& list, PreviousDefaults& previous,
                       const AssociationChoice& choice) {
  const QString& ours = choice.desktopId;
  for (const QString& type : choice.types) {
    const std::optional<QString> current = list.value(kDefaults, type);
    QStringList ids = MimeAppsList::splitList(current.value_or(QString()));
    // Ours counts as the default only when it heads the list; "a.desktop;ours;" is another
    // program's default with ours as a fall-back.
    const bool oursNow = !ids.isEmpty() && ids.first() == ours;
    QStringList added = MimeAppsList::splitList(list.value(kAdded, type).value_or(QString()));
    if (choice.chosen.contains(type)) {
      if (!oursNow) {
        // The default in force before ours, to give back when the type is unticked; the ones
        // after it stay listed as fall-backs.
        previous.insert(type, MimeAppsList::joinList(ids));
        // Removing then prepending turns "a.desktop;ours;b.desktop;" into
        // "ours;a.desktop;b.desktop;", keeping the others in order with no duplicate.
        ids.removeAll(ours);
        ids.prepend(ours);
        list.setValue(kDefaults, type, MimeAppsList::joinList(ids));
      }
      // Checked apart from the default, so a type that is already ours still gets its [Added
      // Associations] entry back if that entry went missing.
      if (!added.contains(ours)) {
        added.prepend(ours);
        list.setValue(kAdded, type, MimeAppsList::joinList(added));
      }
      continue;
    }
    if (oursNow) {
      // take also drops the remembered entry. An empty result (nothing remembered, or remembered
      // as empty) falls back to the current list minus ours: "ours;a.desktop;" leaves
      // "a.desktop;", and "ours;" alone removes the key.
      const QString before = previous.take(type);
      ids.removeAll(ours);
      setOrRemove(list, kDefaults, type, before.isEmpty() ? ids : MimeAppsList::splitList(before));
    } else {
      // Someone else's default now: nothing of ours to give back.
      previous.remove(type);
    }
    // Ours leaves [Added Associations] for every unchosen type, whoever is its default.
    if (added.contains(ours)) {
      added.removeAll(ours);
      setOrRemove(list, kAdded, type, added);
    }
  }
}

// Comment lines and lines with nothing before '=' are skipped. A later line for the same type
// overwrites an earlier one, and "type=" gives an empty value, meaning there was no default.
PreviousDefaults parsePreviousDefaults(const QString& text) {
  PreviousDefaults previous;
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (line.startsWith(QLatin1Char('#')) || equals <= 0) continue;
    previous.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
  }
  return previous;
}

QString previousDefaultsText(const PreviousDefaults& previous) {
  QString text = QStringLiteral(
      "# The desktop's default applications before KorvaneDVD took the type (mimeapps.list),\n"
      "# given back when the type is unticked. Empty: there was none.\n");
  for (auto it = previous.cbegin(); it != previous.cend(); ++it)
    text += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n');
  return text;
}

Result<bool> updateAssociations(const QString& mimeAppsPath, const QString& previousPath,
                                const AssociationChoice& choice) {
  const Result<std::optional<QString>> mimeApps = readIfThere(mimeAppsPath);
  if (!mimeApps) return failure(mimeApps.error());
  const Result<std::optional<QString>> remembered = readIfThere(previousPath);
  if (!remembered) return failure(remembered.error());

  const QString before = mimeApps->value_or(QString());
  MimeAppsList list = MimeAppsList::parse(before);
  const PreviousDefaults previousBefore = parsePreviousDefaults(remembered->value_or(QString()));
  PreviousDefaults previous = previousBefore;
  applyAssociations(list, previous, choice);
  const QString after = list.toText();

  // Written before mimeapps.list, so a failure here returns with mimeapps.list unchanged and no
  // default gets overwritten without being remembered.
  if (previous != previousBefore) {
    if (previous.isEmpty() && !remembered->has_value()) {
      // nothing to keep and no file: nothing to write
    } else if (const Result<> written =
                   writeAtomically(previousPath, previousDefaultsText(previous));
               !written) {
      return failure(written.error());
    }
  }
  // Comparing the written text means an edit that changes nothing (every chosen type already ours)
  // touches no file and reports false.
  if (after == before) return false;
  if (const Result<> written = writeAtomically(mimeAppsPath, after); !written)
    return failure(written.error());
  return true;
}

Result<> writeAtomically(const QString& path, const QString& text) {
  // A folder that cannot be made shows up as the open failure below.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  file.write(text.toUtf8());
  // QSaveFile writes to a temporary file and commit renames it over the path; until commit
  // succeeds the old file stays as it was.
  if (!file.commit())
    return failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  return success();
}

}  // namespace kv::desktop
