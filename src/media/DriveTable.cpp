/*
 * Fills OpticalDriveTable from a DriveAccess and answers lookups on it: by name or path, menu
 * captions, track lists and the drive to play. scan asks each drive whether it is ready, then for
 * its mount point, audio tracks, disc type and label. The type read from mounted files wins, and
 * the image's own type is asked only when that gives None. trackList routes by kind and drive
 * form: audio tracks by number, disc images through their cue sheet, mounted or folder discs
 * through their track files.
 */
#include "media/DriveTable.h"

#include "media/DiscImage.h"
#include "media/DiscLayout.h"

#include <QDir>

namespace kv::media {

namespace {

// The setting value that asks for the first drive holding a known disc.
const QString kAuto = QStringLiteral("auto");

QString normalizedLocation(const QString& path) {
  // An empty path stays empty, so an empty mount point never matches; cleanPath drops a trailing
  // "/", "/media/cd/" becoming "/media/cd".
  if (path.isEmpty()) return {};
  return QDir::cleanPath(path);
}

}  // namespace

QString driveCaption(const QString& name, const QString& label) {
  const QString caption = name + QStringLiteral(": ") + label;
  // Example: "sr0" with label "MY LONG HOLIDAY FILM" makes 25 characters, shown as "sr0: MY LONG
  // HOLID...".
  if (caption.size() <= kMaxCaptionLength) return caption;
  return caption.left(kMaxCaptionLength) + QStringLiteral("...");
}

bool OpticalDriveTable::scan(DriveAccess& access) {
  drives_.clear();
  const QList<DriveDevice> devices = access.drives();
  for (const DriveDevice& device : devices) {
    // Devices past the 24th are dropped.
    if (drives_.size() >= kMaxDrives) break;
    OpticalDrive drive;
    drive.device = device;
    drive.ready = access.isReady(device);
    if (drive.ready) {
      drive.mountPoint = access.mountPoint(device);
      drive.audioTracks = qMax(0, access.audioTrackCount(device));
      drive.discType = detectDiscType(drive.mountPoint, drive.audioTracks);
      // DiscLayout found nothing, which is the case for disc images, whose file system is not
      // mounted.
      if (drive.discType == DiscType::None) drive.discType = access.imageDiscType(device);
      drive.label = access.volumeLabel(device);
      if (drive.label.isEmpty()) drive.label = defaultDiscLabel(drive.discType);
    } else {
      // A drive that is not ready keeps type None and no tracks, so chooseDrive passes over it.
      drive.label = kNoDiskLabel;
    }
    drives_ << drive;
  }
  return !drives_.isEmpty();
}

int OpticalDriveTable::indexOfName(const QString& name) const {
  for (int i = 0; i < count(); ++i)
    if (drives_[i].name().compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int OpticalDriveTable::indexOfLocation(const QString& text) const {
  // A name match wins before any path is compared.
  const int byName = indexOfName(text);
  if (byName >= 0) return byName;
  const QString wanted = normalizedLocation(text);
  if (wanted.isEmpty()) return -1;
  for (int i = 0; i < count(); ++i) {
    const OpticalDrive& d = drives_[i];
    if (wanted == normalizedLocation(d.device.deviceNode) ||
        wanted == normalizedLocation(d.mountPoint))
      return i;
  }
  return -1;
}

QStringList OpticalDriveTable::captions() const {
  QStringList out;
  for (const OpticalDrive& d : drives_) out << driveCaption(d.name(), d.label);
  return out;
}

QList<DiscTrack> OpticalDriveTable::trackList(int index, SourceKind kind) const {
  const OpticalDrive* drive = at(index);
  if (!drive) return {};
  QList<DiscTrack> tracks;
  if (kind == SourceKind::AudioCd) {
    // Audio tracks are numbered 1..audioTracks, each carrying the drive's node for cdiocddasrc.
    for (int t = 1; t <= drive->audioTracks; ++t)
      tracks << DiscTrack{QString(), drive->device.deviceNode, t};
    return tracks;
  }
  if (drive->device.folderBacked && isDiscImageFile(drive->device.deviceNode)) {
    // The image is read again on each call; an image of another disc kind gives no tracks.
    const DiscImageInfo image = readDiscImage(drive->device.deviceNode);
    if (sourceKindForDisc(image.type) != kind) return {};
    for (int t : image.videoTracks)
      tracks << DiscTrack{QString(), QString(), 0, discImageSheet(drive->device.deviceNode), t};
    return tracks;
  }
  // An empty mount point or a kind other than Video CD or Super Video CD gives an empty list.
  for (const QString& file : videoCdTrackFiles(drive->mountPoint, kind))
    tracks << DiscTrack{file, QString(), 0};
  return tracks;
}

PlayDriveChoice chooseDrive(const OpticalDriveTable& table, bool autoScan,
                            const QString& wantedDrive) {
  // autoScan overrides any named drive.
  const QString wanted = autoScan ? kAuto : wantedDrive;
  PlayDriveChoice choice;
  if (!wanted.isEmpty() && wanted != kAuto) {
    choice.driveText = wanted;
    const int index = table.indexOfName(wanted);
    // A named drive must hold a known disc; otherwise index stays -1 and driveText keeps the
    // wanted name for the report.
    if (index >= 0 && table.drives()[index].discType != DiscType::None) choice.index = index;
    return choice;
  }
  choice.driveText = kAuto;
  for (int i = 0; i < table.count(); ++i) {
    // Set before the test, so when no drive qualifies it holds the last drive's name.
    choice.driveText = table.drives()[i].name();
    if (table.drives()[i].discType != DiscType::None) {
      choice.index = i;
      break;
    }
  }
  return choice;
}

}  // namespace kv::media
