#include "media/open/OpenCommands.h"

#include "media/PlayDrive.h"
#include "media/open/FileFilters.h"
#include "settings/SettingKeys.h"
#include "subtitles/SubtitleLoading.h"

#include <QFileInfo>

namespace kv::open {

namespace keys = kv::settings::keys;
using namespace kv::playback;

namespace {
bool isExistingFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }
constexpr int kNoValidDiscMessage = 0;
}  // namespace

QString subtitleBesideMedia(const QString& mediaPath) {
  if (!settings::read(keys::subtitle::Autoscan)) return {};
  const QString found = subtitles::findSubtitleFile(mediaPath);
  if (found.isEmpty() || !settings::read(keys::video::AutoSrt)) return {};
  return found;
}

bool subtitleFieldUsable(const QString& subtitlePath) {
  if (!settings::read(keys::subtitle::Autoscan) || subtitlePath.isEmpty()) return false;
  return QFileInfo(subtitlePath).suffix().toUpper() == QLatin1String("SRT") &&
         isExistingFile(subtitlePath);
}

void rememberOpenFolder(const QString& chosenFile) {
  settings::write(keys::options::OpenPath, QFileInfo(chosenFile).absolutePath());
}

OpenCommands::OpenCommands(OpenHost& host, QObject* parent) : QObject(parent), host_(host) {
  startTimer_.setSingleShot(true);
  startTimer_.setInterval(kStartDelayMs);
  connect(&startTimer_, &QTimer::timeout, this, &OpenCommands::startChosenSource);
  trayTimer_.setSingleShot(true);
  trayTimer_.setInterval(kTrayDelayMs);
  connect(&trayTimer_, &QTimer::timeout, this, &OpenCommands::moveTray);
}

void OpenCommands::playCurrentSource() {
  PlayerState& state = host_.playerState();
  if (state.playState != PlayState::Stopped) return;
  state.duration = 0;
  if (state.sourceKind == SourceKind::None) {
    const media::PlayDriveChoice choice =
        media::choosePlayDrive(host_.driveTable(), host_.driveAccess());
    if (choice.index < 0) {
      host_.showInformation(host_.message(kNoValidDiscMessage) + QLatin1Char(' ') +
                            choice.driveText);
      state.playState = PlayState::Stopped;
      host_.refreshControls();
      return;
    }
    state.driveIndex = choice.index;
    deriveSourceKindFromDrive();
  }
  if (state.sourceKind != SourceKind::None) host_.startPlay();
  host_.setMainTick(host_.graphActive());
  host_.refreshControls();
}

void OpenCommands::openMediaFile() {
  const MediaFileChoice choice = host_.askMediaFile();
  // The file may have gone between choosing and OK: then the command ends without a word.
  if (!choice.accepted || !isExistingFile(choice.mediaPath)) return;
  closeCurrentSourceIfActive();
  PlayerState& state = host_.playerState();
  state.sourceKind = SourceKind::MediaFile;
  state.mediaPath = choice.mediaPath;
  host_.clearLoadedSubtitles();
  if (subtitleFieldUsable(choice.subtitlePath)) host_.loadSubtitles(choice.subtitlePath);
  startTimer_.start();
}

void OpenCommands::openDvdFolder() {
  const QString chosen = host_.askFile({dvdFolderFilterEntry()});
  if (chosen.isEmpty()) return;
  closeCurrentSourceIfActive();
  PlayerState& state = host_.playerState();
  state.sourceKind = SourceKind::DvdFolder;
  state.dvdFolderPath = chosen;
  startTimer_.start();
  rememberOpenFolder(chosen);
}

void OpenCommands::selectDrive(int driveIndex) {
  const media::OpticalDrive* drive = host_.driveTable().at(driveIndex);
  if (!drive || drive->discType == media::DiscType::None) {
    host_.showInformation(host_.message(kNoValidDiscMessage) + QLatin1Char(' ') +
                          (drive ? drive->name() : QString()));
    return;
  }
  closeCurrentSourceIfActive();
  PlayerState& state = host_.playerState();
  state.sourceKind = SourceKind::None;
  state.driveIndex = driveIndex;
  deriveSourceKindFromDrive();
  playCurrentSource();
}

void OpenCommands::eject() {
  const PlayerState& state = host_.playerState();
  if (!trayOpen_ && state.sourceKind >= SourceKind::DvdDisc && state.sourceKind <= SourceKind::AudioCd &&
      host_.graphActive())
    host_.stopPlayback();
  trayTimer_.start();
}

void OpenCommands::moveTray() {
  const media::OpticalDriveTable& table = host_.driveTable();
  const int index = host_.playerState().driveIndex;
  const media::OpticalDrive* drive = table.at(index < 0 ? 0 : index);
  if (!drive) return;  // no optical drive at all: nothing to open or close
  host_.moveTray(drive->device, !trayOpen_);
  trayOpen_ = !trayOpen_;
}

void OpenCommands::startChosenSource() {
  host_.clearSubtitleText();
  switch (host_.playerState().sourceKind) {
    case SourceKind::DvdFolder:
    case SourceKind::MediaFile: playCurrentSource(); break;
    case SourceKind::PlaylistItem:
      playCurrentSource();
      host_.rememberStartedPlaylistItem();
      break;
    default: break;
  }
}

void OpenCommands::playAtStart(const QStringList& arguments) {
  AutoPlayInputs inputs;
  inputs.arguments = arguments;
  if (arguments.isEmpty()) {
    inputs.startAction = StartAction(settings::read(keys::start_set::AutoPlay));
    inputs.recentFile = settings::read(keys::options::RecentFile);
    if (inputs.startAction == StartAction::Playlist) inputs.playlistNodeCount = host_.playlistNodeCount();
    if (inputs.startAction == StartAction::FirstFavourite) inputs.firstFavourite = host_.firstFavourite();
  }
  const AutoPlayChoice choice = chooseAutoPlay(inputs, host_.driveTable());
  PlayerState& state = host_.playerState();
  switch (choice.kind) {
    case AutoPlayChoice::Nothing: return;
    case AutoPlayChoice::Drive:
      if (choice.driveIndex >= 0) state.driveIndex = choice.driveIndex;
      deriveSourceKindFromDrive();
      break;
    case AutoPlayChoice::MediaFile:
      state.sourceKind = SourceKind::MediaFile;
      state.mediaPath = choice.path;
      if (choice.searchSubtitle) {
        host_.clearLoadedSubtitles();
        const QString srt = subtitleBesideMedia(choice.path);
        if (!srt.isEmpty()) host_.loadSubtitles(srt);
      }
      break;
    case AutoPlayChoice::DvdFolder:
      state.sourceKind = SourceKind::DvdFolder;
      state.dvdFolderPath = choice.path;
      break;
    case AutoPlayChoice::Playlist:
      state.playlistIndex = 1;
      state.sourceKind = SourceKind::PlaylistItem;
      break;
  }
  playNow();
}

void OpenCommands::closeCurrentSourceIfActive() {
  PlayerState& state = host_.playerState();
  if (state.playState == PlayState::Stopped) return;
  for (CloseStep step : closeSteps(state)) host_.runCloseStep(step);
  resetClosedState(state);
}

void OpenCommands::deriveSourceKindFromDrive() {
  PlayerState& state = host_.playerState();
  const media::OpticalDrive* drive = host_.driveTable().at(state.driveIndex);
  state.sourceKind = media::sourceKindForDrive(media::SourceKind(state.sourceKind),
                                         drive ? drive->discType : media::DiscType::None);
}

void OpenCommands::playNow() {
  host_.clearSubtitleText();
  playCurrentSource();
}

}  // namespace kv::open
