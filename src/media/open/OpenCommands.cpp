/*
 * Carries out the open, eject and start-up commands. Each one picks a source, closes the source
 * that is playing, sets the new source kind and path in the shared player state, and usually
 * starts playback through a timer rather than at once. State is read through s_ and written
 * through machine_ transitions and f_ fields. The Replay timer runs startChosenSource and the
 * DiscTray timer runs moveTray, so the constructor's setHandler calls must have run before either
 * timer starts. Window work (close steps, subtitles, messages, tray motion) is sent out as signals
 * for listeners to perform.
 */
#include "media/open/OpenCommands.h"

#include "input/CommandRegistry.h"
#include "media/DiscImage.h"
#include "media/PlayDrive.h"
#include "media/open/FileFilters.h"
#include "settings/SettingKeys.h"
#include "subtitles/SubtitleLoading.h"

#include "platform/LocalFiles.h"

#include <QFileInfo>

#include <algorithm>

namespace kv::open {

namespace keys = kv::settings::keys;
using namespace kv::playback;
using status::TimerEntry;

namespace {
// Through the name's bytes: a file whose name is not UTF-8 exists too.
bool isExistingFile(const QString& path) { return platform::isLocalFile(path); }
// The only message id emitted with informationRequested here, used in every case where no playable
// disc is found.
constexpr int kNoValidDiscMessage = 0;
}  // namespace

// Both switches must be on: Autoscan to search at all, and AutoSrt to use what the search found.
// Otherwise, or when nothing is found, the result is empty.
QString subtitleBesideMedia(const QString& mediaPath) {
  if (!settings::read(keys::subtitle::Autoscan)) return {};
  const QString found = subtitles::findSubtitleFile(mediaPath);
  if (found.isEmpty() || !settings::read(keys::video::AutoSrt)) return {};
  return found;
}

// The subtitle path from the open-media page counts only when Autoscan is on and the path names an
// existing file with an .srt suffix in any case. For example, "a.SRT" passes; "a.sub" or a missing
// file does not.
bool subtitleFieldUsable(const QString& subtitlePath) {
  if (!settings::read(keys::subtitle::Autoscan) || subtitlePath.isEmpty()) return false;
  return QFileInfo(subtitlePath).suffix().toUpper() == QLatin1String("SRT") &&
         isExistingFile(subtitlePath);
}

// Stores the folder of the chosen file, not the file itself, as the next open path.
void rememberOpenFolder(const QString& chosenFile) {
  settings::write(keys::options::OpenPath, QFileInfo(chosenFile).absolutePath());
}

// Each lambda captures open by reference, so open must outlive every use of these commands. The
// int argument is ignored.
void registerOpenCommands(input::CommandRegistry& commands, OpenCommands& open) {
  commands.add(QStringLiteral("open-media-file"), {QStringLiteral("OpenMediaFiles1")},
               [&open](int) { open.openMediaFile(); });
  commands.add(QStringLiteral("open-dvd-folder"), {QStringLiteral("DVDFromHDD1")},
               [&open](int) { open.openDvdFolder(); });
  commands.add(QStringLiteral("eject"), {QStringLiteral("Eject1")}, [&open](int) { open.eject(); });
}

OpenCommands::OpenCommands(Parts parts, QObject* parent)
    : QObject(parent),
      s_(parts.state.state()),
      machine_(parts.state),
      f_(parts.state.fields()),
      drives_(parts.drives),
      access_(parts.driveAccess),
      engine_(parts.engine),
      sources_(parts.sources),
      timers_(parts.timers) {
  // The open commands only start these timers; the handlers do the work, so a source change
  // reaches playback on the timer's tick.
  timers_.setHandler(TimerEntry::Replay, [this] { startChosenSource(); });
  timers_.setHandler(TimerEntry::DiscTray, [this] { moveTray(); });
}

bool OpenCommands::startPending() const { return timers_.isEnabled(TimerEntry::Replay); }
bool OpenCommands::trayMovePending() const { return timers_.isEnabled(TimerEntry::DiscTray); }

void OpenCommands::playCurrentSource() {
  // Plays only from Stopped. With no source kind yet, a drive is chosen and the kind is derived
  // from its disc. If no drive qualifies, the message is sent with the drive text and nothing
  // starts.
  if (s_.playState != PlayState::Stopped) return;
  f_.duration = 0;
  if (s_.sourceKind == SourceKind::None) {
    const media::PlayDriveChoice choice = media::choosePlayDrive(drives_, access_);
    if (choice.index < 0) {
      emit informationRequested(kNoValidDiscMessage, choice.driveText);
      emit refreshRequested();
      return;
    }
    f_.driveIndex = choice.index;
    deriveSourceKindFromDrive();
  }
  if (s_.sourceKind != SourceKind::None) sources_.startCurrentSource();
  // The main tick runs only if the engine reports an active graph after the start attempt.
  timers_.setEnabled(TimerEntry::MainTick, engine_.graphActive());
  emit refreshRequested();
}

void OpenCommands::openMediaFile() {
  // Without prompts there is no dialog to show, so the command does nothing.
  if (!prompts_) return;
  const core::MediaFileChoice choice = prompts_->chooseMediaFile();
  // The file may have gone between choosing and OK: then the command ends without a word.
  if (!choice.accepted || !isExistingFile(choice.mediaPath)) return;
  // Disc images leave this path here: openDiscImage mounts the image and plays it as a drive.
  if (media::isDiscImageFile(choice.mediaPath)) {
    openDiscImage(choice.mediaPath);
    return;
  }
  closeCurrentSourceIfActive();
  closeVirtualDrives();
  machine_.transition(SourceKind::MediaFile);
  f_.mediaPath = choice.mediaPath;
  // Cleared even when nothing will load, so the previous source's subtitles never carry over.
  emit subtitlesCleared();
  if (subtitleFieldUsable(choice.subtitlePath)) emit subtitlesLoadRequested(choice.subtitlePath);
  timers_.start(TimerEntry::Replay);
}

void OpenCommands::openDvdFolder() {
  if (!prompts_) return;
  // Only the DVD info file filter is offered. The chosen IFO path itself, not its folder, becomes
  // dvdFolderPath.
  const QString chosen = prompts_->chooseFile({dvdFolderFilterEntry()});
  if (chosen.isEmpty()) return;
  closeCurrentSourceIfActive();
  closeVirtualDrives();
  machine_.transition(SourceKind::DvdFolder);
  f_.dvdFolderPath = chosen;
  timers_.start(TimerEntry::Replay);
  rememberOpenFolder(chosen);
}

void OpenCommands::selectDrive(int driveIndex) {
  const media::OpticalDrive* drive = drives_.at(driveIndex);
  // A bad index or an empty drive only produces the message; the current source keeps playing.
  if (!drive || drive->discType == media::DiscType::None) {
    emit informationRequested(kNoValidDiscMessage, drive ? drive->name() : QString());
    return;
  }
  closeCurrentSourceIfActive();
  // Reset to None first, so deriveSourceKindFromDrive starts from no kind rather than the closed
  // source's kind.
  machine_.transition(SourceKind::None);
  f_.driveIndex = driveIndex;
  deriveSourceKindFromDrive();
  playCurrentSource();
}

void OpenCommands::eject() {
  // Stops playback first only when trayOpen_ is false and a disc source (DvdDisc through AudioCd,
  // in enum order) is playing in an active graph. The tray itself moves later, on the DiscTray
  // timer.
  if (!trayOpen_ && s_.sourceKind >= SourceKind::DvdDisc && s_.sourceKind <= SourceKind::AudioCd &&
      engine_.graphActive())
    emit stopRequested();
  timers_.start(TimerEntry::DiscTray);
}

void OpenCommands::moveTray() {
  const int index = s_.driveIndex;
  // trayOpen_ tracks only the requests sent from here and flips on every call: from false, the
  // first call asks to open and the next to close. A drive index of -1 falls back to the first
  // drive.
  const media::OpticalDrive* drive = drives_.at(index < 0 ? 0 : index);
  if (!drive) return;  // no optical drive at all: nothing to open or close
  emit trayMoveRequested(drive->device, !trayOpen_);
  trayOpen_ = !trayOpen_;
}

void OpenCommands::startChosenSource() {
  emit subtitleTextCleared();
  // Runs on the Replay timer. Only DVD folders, media files and playlist items start here; drives
  // are played directly by selectDrive.
  switch (s_.sourceKind) {
    case SourceKind::DvdFolder:
    case SourceKind::MediaFile: playCurrentSource(); break;
    case SourceKind::PlaylistItem:
      playCurrentSource();
      emit playlistItemChosen();
      break;
    default: break;
  }
}

void OpenCommands::playAtStart(const QStringList& arguments) {
  AutoPlayInputs inputs;
  inputs.arguments = arguments;
  // Settings are read only when there are no arguments, because an argument alone decides the
  // choice. The playlist is counted only for the Playlist action.
  if (arguments.isEmpty()) {
    inputs.startAction = StartAction(settings::read(keys::start_set::AutoPlay));
    inputs.recentFile = settings::read(keys::options::RecentFile);
    if (inputs.startAction == StartAction::Playlist && playlist_)
      inputs.playlistEntryCount = playlist_->count();
    if (firstFavourite_) inputs.firstFavourite = firstFavourite_();
  }
  const AutoPlayChoice choice = chooseAutoPlay(inputs, drives_);
  switch (choice.kind) {
    case AutoPlayChoice::Nothing: return;
    case AutoPlayChoice::Drive:
      // A driveIndex of -1 keeps the drive index already in the fields.
      if (choice.driveIndex >= 0) f_.driveIndex = choice.driveIndex;
      deriveSourceKindFromDrive();
      break;
    case AutoPlayChoice::MediaFile:
      machine_.transition(SourceKind::MediaFile);
      f_.mediaPath = choice.path;
      if (choice.searchSubtitle) {
        emit subtitlesCleared();
        const QString srt = subtitleBesideMedia(choice.path);
        if (!srt.isEmpty()) emit subtitlesLoadRequested(srt);
      }
      break;
    case AutoPlayChoice::DvdFolder:
      machine_.transition(SourceKind::DvdFolder);
      f_.dvdFolderPath = choice.path;
      break;
    case AutoPlayChoice::Playlist:
      f_.playlistIndex = 1;
      machine_.transition(SourceKind::PlaylistItem);
      break;
    // Returns without calling playNow, because openDiscImage plays the disc itself through
    // selectDrive.
    case AutoPlayChoice::DiscImage:
      emit subtitleTextCleared();
      openDiscImage(choice.path);
      return;
  }
  // Unlike the open commands, start-up plays at once rather than through the Replay timer, and
  // closes no source first.
  playNow();
}

bool OpenCommands::openDiscImage(const QString& path) {
  // Finds the new drive by the name openVirtualDrive returned. If no drive of that name holds a
  // disc, the virtual drive is closed and a second rescan drops it from the table before the
  // message is sent.
  const QString name = access_.openVirtualDrive(path);
  rescanDrives();
  const int index = drives_.indexOfName(name);
  const media::OpticalDrive* drive = drives_.at(index);
  if (!drive || drive->discType == media::DiscType::None) {
    // Nothing a player could play: the image is not kept as a drive.
    access_.closeVirtualDrive(name);
    rescanDrives();
    emit informationRequested(kNoValidDiscMessage, name);
    emit refreshRequested();
    return false;
  }
  selectDrive(index);
  return true;
}

void OpenCommands::openPath(const QString& path) {
  // Media files go through openFavourite, so they get the same existence check, closing and
  // subtitle search. Missing paths and folders without a disc do nothing.
  const AutoPlayChoice choice = choiceForPath(path);
  switch (choice.kind) {
    case AutoPlayChoice::DiscImage: openDiscImage(choice.path); return;
    case AutoPlayChoice::DvdFolder:
      closeCurrentSourceIfActive();
      closeVirtualDrives();
      machine_.transition(SourceKind::DvdFolder);
      f_.dvdFolderPath = choice.path;
      timers_.start(TimerEntry::Replay);
      return;
    case AutoPlayChoice::MediaFile: openFavourite(choice.path); return;
    default: return;
  }
}

void OpenCommands::closeVirtualDrives() {
  // Looks for a virtual drive before closing them all, so the rescan and its drivesChanged signal
  // happen only when the table held one.
  const bool any = std::any_of(drives_.drives().begin(), drives_.drives().end(),
                               [](const media::OpticalDrive& d) { return d.device.isVirtual; });
  access_.closeVirtualDrives();
  if (any) rescanDrives();
}

void OpenCommands::rescanDrives() {
  // Every scan is announced, so listeners can rebuild from the new table.
  drives_.scan(access_);
  emit drivesChanged();
}

void OpenCommands::openFavourite(const QString& path) {
  if (!isExistingFile(path)) return;
  closeCurrentSourceIfActive();
  closeVirtualDrives();
  machine_.transition(SourceKind::MediaFile);
  f_.mediaPath = path;
  emit subtitlesCleared();
  if (const QString srt = subtitleBesideMedia(path); !srt.isEmpty())
    emit subtitlesLoadRequested(srt);
  timers_.start(TimerEntry::Replay);
}

void OpenCommands::openPlaylistEntry() {
  switchToPlaylistEntry();
  timers_.start(TimerEntry::Replay);
}

void OpenCommands::switchToPlaylistEntry() {
  if (s_.playState != PlayState::Stopped) {
    // The closed source's duration is saved before the close and written back after
    // resetClosedState zeroes it.
    const std::int64_t duration = s_.duration;
    closeCurrentSourceIfActive();
    f_.duration = duration;
  }
  closeVirtualDrives();
  machine_.transition(SourceKind::PlaylistItem);
}

void OpenCommands::closeCurrentSourceIfActive() {
  // When already stopped, nothing is emitted. Otherwise the close steps go out in closeSteps order
  // before the state fields are reset.
  if (s_.playState == PlayState::Stopped) return;
  for (CloseStep step : closeSteps(s_)) emit closeStepRequested(step);
  resetClosedState(machine_);
}

void OpenCommands::deriveSourceKindFromDrive() {
  const media::OpticalDrive* drive = drives_.at(s_.driveIndex);
  // A driveIndex that names no drive derives the kind from DiscType::None.
  machine_.transition(
      media::sourceKindForDrive(s_.sourceKind, drive ? drive->discType : media::DiscType::None));
}

void OpenCommands::playNow() {
  emit subtitleTextCleared();
  playCurrentSource();
}

}  // namespace kv::open
