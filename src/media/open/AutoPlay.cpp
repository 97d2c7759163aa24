#include "media/open/AutoPlay.h"

#include "media/DiscImage.h"
#include "media/DiscLayout.h"
#include "platform/LocalFiles.h"

#include <QDir>
#include <QFileInfo>

namespace kv::open {

namespace {

// Through the name's bytes: a file whose name is not UTF-8 exists too.
bool isExistingFile(const QString& path) { return platform::isLocalFile(path); }

AutoPlayChoice fromArgument(const QString& argument, const media::OpticalDriveTable& drives) {
  if (isExistingFile(argument)) return choiceForPath(argument);
  // A drive as the desktop passes it for an inserted disc: its mount point or device node (or
  // its short name). A path ending in a separator is a drive root even when no drive matches;
  // then the current drive stays.
  const int index = drives.indexOfLocation(argument);
  if (index >= 0) return {AutoPlayChoice::Drive, index, {}, false};
  if (platform::isLocalFolder(argument)) {
    if (AutoPlayChoice folder = choiceForPath(argument); folder.kind != AutoPlayChoice::Nothing)
      return folder;
  }
  if (argument.endsWith(QLatin1Char('/')) || argument.endsWith(QLatin1Char('\\')))
    return {AutoPlayChoice::Drive, -1, {}, false};
  return {};  // a missing file
}

AutoPlayChoice fromStartAction(const AutoPlayInputs& in, const media::OpticalDriveTable& drives) {
  switch (in.startAction) {
    case StartAction::FirstDisc:
      for (int i = 0; i < drives.count(); ++i) {
        const auto type = drives.drives()[i].discType;
        if (type >= media::DiscType::DvdMovie && type <= media::DiscType::AudioCd)
          return {AutoPlayChoice::Drive, i, {}, false};
      }
      return {};
    case StartAction::LastFile:
      if (isExistingFile(in.recentFile))
        return {AutoPlayChoice::MediaFile, -1, in.recentFile, true};
      return {};
    case StartAction::Playlist:
      if (in.playlistEntryCount > 0) return {AutoPlayChoice::Playlist, -1, {}, false};
      return {};
    case StartAction::FirstFavourite:
      if (isExistingFile(in.firstFavourite))
        return {AutoPlayChoice::MediaFile, -1, in.firstFavourite, true};
      return {};
    default: return {};
  }
}

}  // namespace

AutoPlayChoice choiceForPath(const QString& path) {
  if (isExistingFile(path)) {
    if (media::isDiscImageFile(path)) return {AutoPlayChoice::DiscImage, -1, path, false};
    // An IFO plays as a DVD folder, anything else as a media file with the subtitle file
    // beside it, as a file opened from the desktop should.
    const bool ifo = QFileInfo(path).suffix().toUpper() == QLatin1String("IFO");
    return {ifo ? AutoPlayChoice::DvdFolder : AutoPlayChoice::MediaFile, -1, path, !ifo};
  }
  if (!platform::isLocalFolder(path)) return {};
  // A disc's folder, recognised by the marker files a mounted disc of its kind has.
  const QString root = QDir::cleanPath(path);
  QString ifo = media::findPathNoCase(root, QStringLiteral("VIDEO_TS/VIDEO_TS.IFO"));
  if (ifo.isEmpty() &&
      QFileInfo(root).fileName().compare(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive) == 0)
    ifo = media::findPathNoCase(root, QStringLiteral("VIDEO_TS.IFO"));
  switch (media::detectDiscType(root, 0)) {
    case media::DiscType::VideoCd:
    case media::DiscType::SuperVideoCd: return {AutoPlayChoice::DiscImage, -1, root, false};
    default: break;
  }
  if (!ifo.isEmpty() && isExistingFile(ifo)) return {AutoPlayChoice::DvdFolder, -1, ifo, false};
  return {};
}

AutoPlayChoice chooseAutoPlay(const AutoPlayInputs& inputs,
                              const media::OpticalDriveTable& drives) {
  if (!inputs.arguments.isEmpty()) return fromArgument(inputs.arguments.first(), drives);
  return fromStartAction(inputs, drives);
}

}  // namespace kv::open
