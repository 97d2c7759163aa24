/*
 * Reads folder-drive declarations and answers the drive questions for one of them, choosing per
 * call between disc image and folder by the extension of deviceNode. Image questions re-read the
 * image each time through readDiscImage; folder questions go by the file system alone, and a
 * folder's disc type is left to detectDiscType on its files.
 */
#include "media/FolderDrives.h"

#include "media/DiscImage.h"
#include "platform/Folders.h"
#include "settings/LineList.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcFolderDrives, "kv.media.drives")

namespace kv::media {

QList<DriveDevice> parseFolderDrives(const QStringList& lines) {
  QList<DriveDevice> out;
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // eq > 0 rejects a line starting with "=" as well as one without it. Example:
    // "film=~/Discs/Film" gives name "film" and the Discs/Film path under the home folder.
    const QString name = eq > 0 ? line.left(eq).trimmed() : QString();
    QString path = eq > 0 ? line.mid(eq + 1).trimmed() : QString();
    // mid(1) keeps the "/", so the home path and the rest join correctly.
    if (path.startsWith(QStringLiteral("~/"))) path = QDir::homePath() + path.mid(1);
    if (name.isEmpty() || !QDir::isAbsolutePath(path)) {
      qCWarning(lcFolderDrives) << "ignoring drive declaration" << raw;
      continue;
    }
    // Names clash without case: "Film" after "film" is dropped.
    const bool taken = std::any_of(out.begin(), out.end(), [&](const DriveDevice& d) {
      return d.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (taken) {
      qCWarning(lcFolderDrives) << "drive name declared twice, keeping the first:" << name;
      continue;
    }
    // cleanPath drops a trailing "/", so the node matches a path given to indexOfLocation.
    out << DriveDevice{name, QDir::cleanPath(path), true};
  }
  return out;
}

QList<DriveDevice> declaredFolderDrives() {
  QStringList lines = kv::settings::loadLines(
      kv::platform::joinPath(kv::platform::configFolder(), QLatin1String(kFolderDrivesFile)));
  // Environment entries come after the file's, so on a name clash the file's declaration wins.
  lines << qEnvironmentVariable(kFolderDrivesVariable).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  return parseFolderDrives(lines);
}

bool isImageDrive(const DriveDevice& drive) { return isDiscImageFile(drive.deviceNode); }

bool folderDriveReady(const DriveDevice& drive) {
  if (isImageDrive(drive)) return readDiscImage(drive.deviceNode).readable;
  // A folder is ready whenever it exists as a folder, even when empty.
  return QFileInfo(drive.deviceNode).isDir();
}

QString folderDriveLabel(const DriveDevice& drive) {
  if (isImageDrive(drive)) return readDiscImage(drive.deviceNode).label;
  return QFileInfo(drive.deviceNode).fileName();
}

QString folderDriveMountPoint(const DriveDevice& drive) {
  // Empty, so detectDiscType reads no files for an image; its type comes from
  // folderDriveImageType.
  if (isImageDrive(drive)) return {};
  return drive.deviceNode;
}

int folderDriveAudioTracks(const DriveDevice& drive) {
  if (isImageDrive(drive)) return readDiscImage(drive.deviceNode).audioTracks;
  return 0;
}

DiscType folderDriveImageType(const DriveDevice& drive) {
  if (isImageDrive(drive)) return readDiscImage(drive.deviceNode).type;
  return DiscType::None;
}

}  // namespace kv::media
