/*
 * Makes the player known to the desktop. currentChoice turns the shipped extension table and the
 * settings into the set of MIME and content types to claim. updateUserDesktopEntry keeps a
 * generated desktop entry in the user's applications folder while any type is chosen and no
 * installed entry is visible; updateAssociations then rewrites mimeapps.list. registerWithDesktop
 * runs the entry step before the associations and only logs failures. The generated-mark line
 * carries state between runs: it is how a later run recognises a file it may rewrite or delete.
 */
#include "desktop/DesktopRegistration.h"

#include "desktop/MimeTable.h"
#include "options/AssociationTypes.h"
#include "platform/Folders.h"
#include "settings/SettingKeys.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kv::desktop {

namespace {

Q_LOGGING_CATEGORY(lcDesktop, "kv.desktop")

namespace keys = kv::settings::keys;

const QString kEntryName = QString::fromLatin1(kDesktopId);
const QString kGeneratedMark = QStringLiteral("X-KorvaneDVD-Generated=true");

// A file that cannot be opened counts as not generated, so it is neither replaced nor removed.
bool generatedByUs(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) &&
         QString::fromUtf8(file.readAll()).contains(kGeneratedMark);
}

// An argument of Exec: quoted when it holds anything but plain path characters (the freedesktop
// desktop entry format, "The Exec key"), then escaped as a string value.
QString execArgument(const QString& path) {
  // A path made only of these characters is written unquoted, for example "/opt/x/bin/korvanedvd".
  static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
  if (kPlain.match(path).hasMatch()) return path;
  QString quoted;
  for (const QChar c : path) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
        c == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    quoted += c;
  }
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  // '%' is doubled because Exec treats '%' as the start of a field code, such as the %U appended
  // below.
  quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QList<MimeTableEntry> shippedMimeTable() {
  return loadMimeTable(
      platform::joinPath(platform::shippedDataFolder(), QStringLiteral("ExtensionMime.txt")));
}

AssociationChoice currentChoice() {
  AssociationChoice choice;
  const QList<MimeTableEntry> table = shippedMimeTable();
  // The full set is every table type plus the disc content types; applyAssociations may release a
  // type in this set that is not chosen.
  choice.types = allMimeTypes(table) + dvdContentTypes() + QStringList{audioCdContentType()};
  for (const QString& type : mimeTypesOfMasks(table, options::chosenAssociationTypes()))
    choice.chosen.insert(type);
  // The three disc types are claimed together, on the AutoScanDrives setting alone.
  if (settings::read(keys::player::AutoScanDrives))
    for (const QString& type : dvdContentTypes()) choice.chosen.insert(type);
  if (settings::read(keys::associations::AudioCD)) choice.chosen.insert(audioCdContentType());
  return choice;
}

QString mimeAppsPath() {
  return platform::joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                            QStringLiteral("mimeapps.list"));
}

QString previousDefaultsPath() {
  return platform::joinPath(platform::userDataFolder(), QStringLiteral("DesktopDefaults.ini"));
}

QString userDesktopEntryPath() {
  return platform::joinPath(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation),
                            kEntryName);
}

// The user's own path is left out so a generated entry does not count as an installed one;
// absolute paths make relative and absolute spellings of it match.
bool installedEntryVisible() {
  const QString own = QFileInfo(userDesktopEntryPath()).absoluteFilePath();
  for (const QString& path : QStandardPaths::locateAll(
           QStandardPaths::GenericDataLocation, QStringLiteral("applications/") + kEntryName))
    if (QFileInfo(path).absoluteFilePath() != own) return true;
  return false;
}

Result<> updateUserDesktopEntry(bool wanted) {
  const QString path = userDesktopEntryPath();
  const bool ours = QFile::exists(path) && generatedByUs(path);
  // When the entry is unwanted or not needed, only a file carrying the mark is removed; a
  // hand-written entry at the same path stays.
  if (!wanted || installedEntryVisible()) {
    if (ours && !QFile::remove(path)) return failure(QStringLiteral("cannot remove %1").arg(path));
    return success();
  }
  if (QFile::exists(path) && !ours) return success();  // the user's own: never replaced

  const QString root = platform::installRoot();
  QFile shipped(root + QStringLiteral("/share/applications/") + kEntryName);
  if (!shipped.open(QIODevice::ReadOnly))
    return failure(QStringLiteral("no shipped desktop entry at %1").arg(shipped.fileName()));
  const QString program = root + QStringLiteral("/bin/korvanedvd");
  const QString icon = root + QStringLiteral("/share/icons/hicolor/256x256/apps/korvanedvd.png");
  QStringList lines;
  bool inMain = false;
  // Only lines inside [Desktop Entry] are rewritten. The mark goes in just before the next header,
  // so it stays inside that group.
  for (const QString& line : QString::fromUtf8(shipped.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char('['))) {
      if (inMain) lines << kGeneratedMark;
      inMain = line == QLatin1String("[Desktop Entry]");
    }
    if (inMain && line.startsWith(QLatin1String("Exec=")))
      lines << QStringLiteral("Exec=") + execArgument(program) + QStringLiteral(" %U");
    else if (inMain && line.startsWith(QLatin1String("TryExec=")))
      lines << QStringLiteral("TryExec=") + program;
    else if (inMain && line.startsWith(QLatin1String("Icon=")) && QFile::exists(icon))
      lines << QStringLiteral("Icon=") + icon;
    else
      lines << line;
  }
  // When [Desktop Entry] is the last group, trailing blank lines are dropped before the mark, and
  // the appended empty string makes the joined text end with a newline.
  if (inMain) {
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    lines << kGeneratedMark << QString();
  }
  const QString text = lines.join(QLatin1Char('\n'));
  QFile current(path);
  // An identical file is left alone, so repeated start-ups do not rewrite it.
  if (current.open(QIODevice::ReadOnly) && current.readAll() == text.toUtf8()) return success();
  return writeAtomically(path, text);
}

void registerWithDesktop() {
  const AssociationChoice choice = currentChoice();
  // The entry is wanted whenever any type is chosen.
  if (const Result<> entry = updateUserDesktopEntry(!choice.chosen.isEmpty()); !entry)
    qCWarning(lcDesktop, "desktop entry: %s", qPrintable(entry.error()));
  const Result<bool> written = updateAssociations(mimeAppsPath(), previousDefaultsPath(), choice);
  if (!written)
    qCWarning(lcDesktop, "file associations: %s", qPrintable(written.error()));
  else if (*written)
    qCDebug(lcDesktop, "file associations written to %s", qPrintable(mimeAppsPath()));
}

}  // namespace kv::desktop
