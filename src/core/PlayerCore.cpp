#include "core/PlayerCore.h"

#include "media/DiscImage.h"
#include "media/open/DriveTray.h"
#include "navigation/LanguageNames.h"
#include "platform/Folders.h"
#include "platform/ProcessClock.h"
#include "settings/TypedStore.h"
#include "status/ControlStateInputs.h"

#include <QMetaObject>

#include <gst/gst.h>

namespace kv::core {

using namespace kv::playback;
using status::TimerEntry;

PlayerCore::PlayerCore(QObject* parent)
    : QObject(parent),
      transport_(machine_, graph_, timers_, *this),
      repeat_(machine_, graph_, transport_),
      starter_(machine_, graph_, timers_),
      status_(machine_, graph_, transport_, timers_),
      open_({machine_, drives_, driveAccess_, graph_, *this, timers_}),
      chapters_(machine_, graph_, transport_, *this),
      dvd_(machine_, graph_, transport_, timers_, chapters_),
      bookmarks_(machine_.state(), graph_),
      resume_(machine_.state(), graph_),
      language_(lang::PackCatalog::withFolders(lang::PackCatalog::defaultFolders()),
                settings::mainSettings()),
      skins_(skinPrefs_),
      hotKeys_(keyService_, commands_) {
  starter_.setDriveTable(&drives_);
  video_.loadPreset();
  playlists_.load(settings::playlistStore());
  starter_.setPlaylist(&playlists_);
  open_.setPlaylist(&playlists_);
  open_.setFirstFavourite([this] { return favourites_.first(); });
  status_.setSubtitles(&subtitles_.cues());
  wireParts();
  registerCoreCommands();
  graph_.frames().setCallback([this](std::shared_ptr<const VideoFrame>) {
    // Streaming thread: note the first frame's time, and wake the UI thread once per batch.
    if (!frameSeen_.exchange(true)) firstFrameMs_ = platform::millisecondsSinceProcessStart();
    if (!framePending_.exchange(true))
      QMetaObject::invokeMethod(
          this,
          [this] {
            framePending_ = false;
            emit frameArrived();
          },
          Qt::QueuedConnection);
  });
}

PlayerCore::~PlayerCore() {
  graph_.frames().setCallback({});
  graph_.frames().setCaptionCallback({});
  shutDown();
}

void PlayerCore::wireParts() {
  // The transport and the start of a source.
  connect(&transport_, &Transport::refreshRequested, this, &PlayerCore::refresh);
  connect(&transport_, &Transport::leaveFullScreenRequested, this, [this] {
    if (fullScreen_) emit fullScreenRequested(false);
  });
  connect(&transport_, &Transport::goToTimeRequested, this, &PlayerCore::onGoToTimeRequested);
  connect(&transport_, &Transport::messageRequested, this,
          [this](int number) { emit messageShown(language_.messages().text(number), true); });
  connect(&transport_, &Transport::stopStarted, this, [this] {
    resume_.save();  // before the graph goes
    emit cursorResetRequested();
    subtitles_.clearCue();
    subtitles_.clearText();
  });
  connect(&transport_, &Transport::stopFinished, this, [this] {
    emit seekBarsReset();
    subtitles_.setActive(false);
    emit sidePanelRequested();
    subtitles_.clear();
    dvd_.clear();
    chapters_.clear();
    bookmarks_.clear();
    captures_.removeAll();
    video_.setOnDesktop(false);  // nothing left to show there: the main window comes back
  });
  connect(&transport_, &Transport::restarting, this, [this] {
    emit cursorResetRequested();
    subtitles_.clearText();
  });
  connect(&starter_, &MediaStarter::refreshRequested, this, &PlayerCore::refresh);
  connect(&starter_, &MediaStarter::mediaTypeChanged, this, &PlayerCore::mediaTypeChanged);
  connect(&starter_, &MediaStarter::errorShown, this, [this](const QString&, const QString& text) {
    // Graph-building errors are captioned "Error" by the box itself; lines end in "\r".
    emit messageShown(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')), true);
  });
  connect(&starter_, &MediaStarter::fullScreenRequested, this, [this] {
    if (!fullScreen_) emit fullScreenRequested(true);
  });
  connect(&starter_, &MediaStarter::videoFileStarted, this, &PlayerCore::onVideoFileStarted);
  connect(&starter_, &MediaStarter::dvdStarted, this, &PlayerCore::onDvdStarted);
  connect(&starter_, &MediaStarter::playlistItemStarted, this, &PlayerCore::listPlaylistParts);
  connect(&playlists_, &lists::PlaylistLibrary::changed, this, [this] {
    if (state().sourceKind == SourceKind::PlaylistItem && graph_.graphActive()) listPlaylistParts();
    refresh();
  });
  connect(&open_, &open::OpenCommands::playlistItemChosen, this, [this] {
    playlists_.setLastStarted({playlists_.currentNumber(), state().playlistIndex});
  });
  connect(&starter_, &MediaStarter::discTracksStarted, this, [this](int trackCount) {
    chapters_.scanTracks(trackCount, state().hasVideo && state().sourceKind != SourceKind::AudioCd,
                         partsRootCaption(navigation::PartKind::Tracks));
  });

  // The DVD's navigation and the chapter list.
  connect(&graph_, &FilterGraph::dvdEvent, &dvd_, &navigation::DvdSession::onEvent);
  // The loops look at what the event just set.
  connect(&graph_, &FilterGraph::dvdEvent, &repeat_, &Repeat::checkDvd);
  connect(&status_, &status::StatusController::loopCheckDue, &repeat_, &Repeat::checkAtTick);
  connect(&repeat_, &Repeat::changed, this, &PlayerCore::refresh);
  for (auto changed : {&video::VideoDisplay::coloursChanged, &video::VideoDisplay::flipChanged,
                       &video::VideoDisplay::geometryChanged, &video::VideoDisplay::desktopChanged})
    connect(&video_, changed, this, &PlayerCore::refresh);
  connect(&dvd_, &navigation::DvdSession::refreshRequested, this, &PlayerCore::refresh);
  connect(&dvd_, &navigation::DvdSession::durationChanged, &status_,
          &status::StatusController::showDuration);
  timers_.setHandler(TimerEntry::DvdStopDomain, [this] {
    resume_.discard();  // played to its end: nothing to resume
    dvd_.finishAtStopDomain();
  });
  connect(&status_, &status::StatusController::resumeQuestionDue, this,
          [this] { resume_.offer(prompts_); });
  connect(&resume_, &marks::ResumeState::problem, this,
          [this](const QString& why) { emit messageShown(why, true); });
  // Caption bytes come with the pictures, on the streaming thread; only while captions are on.
  connect(&dvd_, &navigation::DvdSession::captionsChanged, this,
          [this] { captionsWanted_ = dvd_.captionsOn(); });
  graph_.frames().setCaptionCallback([this](const std::uint8_t* data, std::size_t size) {
    if (!captionsWanted_) return;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QMetaObject::invokeMethod(
        this, [this, bytes] { dvd_.feedCaptions(bytes); }, Qt::QueuedConnection);
  });

  // The graph's end and failures.
  connect(&graph_, &FilterGraph::graphComplete, this, [this] {
    if (continuePlaylistAfterDisc()) return;
    // A DVD's end is its navigator's business; other sources repeat, advance or stop.
    if (!isDvdKind(state().sourceKind)) repeat_.onStreamEnd();
  });
  // A disc opened from a playlist entry belongs to the playlist until another source is chosen.
  connect(&machine_, &PlayerStateMachine::sourceKindChanged, this,
          [this](SourceKind, SourceKind to) {
            if (!media::isDiscKind(to)) playlistDiscEntry_ = 0;
          });
  connect(&graph_, &FilterGraph::graphError, this, [this](const QString& text) {
    // A failed element ends the stream: stop the way the user's Stop does, so nothing hangs,
    // and say why, so playback never ends without a word.
    if (state().playState == PlayState::Stopped) return;
    transport_.stop();
    emit messageShown(text.isEmpty() ? QStringLiteral("The media could not be played.") : text,
                      true);
  });

  // The status timers.
  connect(&status_, &status::StatusController::displaysChanged, this, &PlayerCore::displaysChanged);
  connect(&status_, &status::StatusController::subtitleStepDue, this,
          [this] { subtitles_.step(state().position); });
  connect(&status_, &status::StatusController::osdChanged, this, &PlayerCore::osdChanged);

  // The open commands.
  connect(&open_, &open::OpenCommands::refreshRequested, this, &PlayerCore::refresh);
  connect(&open_, &open::OpenCommands::informationRequested, this,
          [this](int number, const QString& detail) {
            emit messageShown(language_.messages().text(number) + QLatin1Char(' ') + detail, false);
          });
  connect(&open_, &open::OpenCommands::stopRequested, &transport_, &Transport::stop);
  connect(&open_, &open::OpenCommands::drivesChanged, this, &PlayerCore::drivesChanged);
  connect(&open_, &open::OpenCommands::closeStepRequested, this, &PlayerCore::runCloseStep);
  connect(&open_, &open::OpenCommands::subtitleTextCleared, &subtitles_,
          &subtitles::SubtitleEngine::clearText);
  connect(&open_, &open::OpenCommands::subtitlesCleared, &subtitles_,
          &subtitles::SubtitleEngine::clear);
  connect(&open_, &open::OpenCommands::subtitlesLoadRequested, &subtitles_,
          &subtitles::SubtitleEngine::load);
  connect(&open_, &open::OpenCommands::trayMoveRequested, this,
          [](const media::DriveDevice& drive, bool open) { open::moveDriveTray(drive, open); });

  // What the windows show of the subtitles and the keys.
  connect(&subtitles_, &subtitles::SubtitleEngine::textChanged, this,
          &PlayerCore::subtitleTextChanged);
  connect(&subtitles_, &subtitles::SubtitleEngine::fontSizeChanged, this,
          &PlayerCore::subtitleFontSizeChanged);
  connect(&subtitles_, &subtitles::SubtitleEngine::styleChanged, this,
          &PlayerCore::subtitleStyleChanged);
  connect(&hotKeys_, &input::HotKeys::menuKeyChanged, this, &PlayerCore::menuKeyChanged);
  hotKeys_.setNoteLanguage([this](int n) { return language_.pack().line(n); },
                           [this] {
                             const int pack = language_.loadedId();
                             return navigation::interfaceLocale(pack,
                                                                language_.catalog().name(pack));
                           });

  // Every command ends with the refresh; availability is read from its result.
  connect(&commands_, &input::CommandRegistry::commandRun, this, &PlayerCore::refresh);
  commands_.setEnabledByRules([this](const QString& name) {
    const status::ControlState* c = controls_.find(status::ControlSurface::MainWindow, name);
    return !c || c->enabled.value_or(true);
  });
}

void PlayerCore::registerCoreCommands() {
  // The core's own switch; the features register theirs (src/app/Features.cpp).
  commands_.add(QStringLiteral("toggle-osd"), {QStringLiteral("OSDonoff1")},
                [this](int) { toggleOsd(); });
}

void PlayerCore::startUp() {
  if (codecs_) return;  // registered already
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  codecs_ = std::make_unique<media::CodecRegistry>(platform::codecFolder());
  codecs_->registerCodecs();
}

void PlayerCore::setPrompts(UserPrompts* prompts) {
  prompts_ = prompts;
  open_.setPrompts(prompts);
}

void PlayerCore::startDevices() {
  audio_.startUp();
  drives_.scan(driveAccess_);
  driveMonitor_ = new media::DriveMonitor(this);
  QList<media::DriveDevice> devices;
  for (const media::OpticalDrive& drive : drives_.drives()) devices << drive.device;
  driveMonitor_->watchFolderDrives(devices);
  connect(driveMonitor_, &media::DriveMonitor::mediaChanged, this, &PlayerCore::onMediaChanged);
  subtitles_.loadStyle();
  subtitles_.clearText();
}

void PlayerCore::scheduleAutoPlay(const QStringList& arguments) {
  timers_.setHandler(TimerEntry::AutoPlay, [this, arguments] { open_.playAtStart(arguments); });
  timers_.start(TimerEntry::AutoPlay);
}

void PlayerCore::startCurrentSource() {
  if (state().sourceKind == SourceKind::PlaylistItem) {
    // An entry that is a disc image plays as its disc, from a virtual drive.
    const QString entry = playlists_.path(state().playlistIndex);
    if (media::isDiscImageFile(entry)) {
      const int playlistIndex = state().playlistIndex;
      if (open_.openDiscImage(entry)) playlistDiscEntry_ = playlistIndex;
      return;
    }
  }
  starter_.start(state().driveIndex);
  emit sourceStarted(starter_.lastReport());
}

bool PlayerCore::continuePlaylistAfterDisc() {
  if (playlistDiscEntry_ == 0) return false;
  const PlayerState& s = state();
  // The disc plays to its last track first, and a repeated track repeats.
  if (!isDvdKind(s.sourceKind) && s.trackIndex < starter_.trackCount() - 1) return false;
  if (repeat_.state().mode == RepeatMode::Chapter) return false;
  const int next = playlistDiscEntry_ + 1;
  if (next > playlists_.count()) return false;
  // At once, as the playlist advances between files: a scripted run sees no stop between.
  open_.switchToPlaylistEntry();
  transport_.restartAtEntry(next);
  return true;
}

void PlayerCore::onVideoFileStarted(const QString& path, bool playlistItem) {
  // A playlist item brings the ".SRT" beside it; a file keeps what its open command loaded.
  if (playlistItem) subtitles_.load(open::subtitleBesideMedia(path));
  if (!subtitles_.isEmpty()) subtitles_.setActive(true);
}

void PlayerCore::onGoToTimeRequested() {
  if (!prompts_) return;
  if (const auto second = prompts_->chooseTime(state().duration)) transport_.seekTo(*second);
}

void PlayerCore::onDvdStarted() {
  const int pack = language_.loadedId();
  dvd_.setLanguage(navigation::interfaceLocale(pack, language_.catalog().name(pack)),
                   language_.pack().line(71));
  dvd_.onDvdStarted(partsRootCaption(navigation::PartKind::DvdTitles));
  bookmarks_.scan();
}

void PlayerCore::listPlaylistParts() {
  const navigation::ChapterList& list = chapters_.list();
  if (list.kind == navigation::PartKind::PlaylistEntries && list.count == playlists_.count())
    return;
  chapters_.scanPlaylist(playlists_.count(),
                         partsRootCaption(navigation::PartKind::PlaylistEntries));
}

QString PlayerCore::partsRootCaption(navigation::PartKind kind) const {
  return navigation::rootCaption(kind, state().sourceKind == SourceKind::DvdFolder, volumeLabel(),
                                 partWords());
}

QString PlayerCore::volumeLabel() const {
  const media::OpticalDrive* drive = drives_.at(state().driveIndex);
  return drive ? drive->label : QString();
}

navigation::PartWords PlayerCore::partWords() const {
  const lang::MessageTable& m = language_.messages();
  return {m.text(9), m.text(10), m.text(11), m.text(12), m.text(13), m.text(14)};
}

void PlayerCore::runCloseStep(open::CloseStep step) {
  using open::CloseStep;
  switch (step) {
    case CloseStep::DefaultCursor: emit cursorResetRequested(); break;
    case CloseStep::RunGraph: graph_.run(); break;
    case CloseStep::DetachNamedFilters:
    case CloseStep::DetachNamedFiltersAgain: graph_.detachNamedMembers(); break;
    case CloseStep::StopGraph: graph_.stopAndClear(); break;
    case CloseStep::ClearSubtitleText: subtitles_.clearText(); break;
    case CloseStep::ZeroNavigationalSliders: emit seekBarsReset(); break;
    case CloseStep::ShowSidePanel: emit sidePanelRequested(); break;
    case CloseStep::ClearLoadedSubtitles: subtitles_.clear(); break;
    // Captures, resume state and DVD stream menus belong to subsystems that are not here yet;
    // deactivating and removing the filters is part of stopping the graph.
    default: break;
  }
}

void PlayerCore::rescanDrives() {
  drives_.scan(driveAccess_);
  emit drivesChanged();
}

// The drive monitor's policy: compares the drive's disc before and after the event. A disc
// that went away stops a disc source; one that came in plays with "AutoScanDrives".
void PlayerCore::onMediaChanged(const QString& driveName) {
  const int index = drives_.indexOfName(driveName);
  const bool wasLoaded = index >= 0 && drives_.at(index)->discType != media::DiscType::None;
  rescanDrives();
  const int now = drives_.indexOfName(driveName);
  const bool loaded = now >= 0 && drives_.at(now)->discType != media::DiscType::None;
  if (wasLoaded && !loaded) {
    // A disc went away: a disc source stops; files play on.
    if (graph_.graphActive() && isDiscKind(state().sourceKind)) transport_.stop();
    return;
  }
  if (!loaded) return;
  emit attentionRequested();
  if (!settings::read(settings::keys::player::AutoScanDrives)) return;
  for (int i = 0; i < drives_.count(); ++i) {
    const media::DiscType type = drives_.at(i)->discType;
    if (type < media::DiscType::DvdMovie || type > media::DiscType::AudioCd) continue;
    machine_.fields().driveIndex = i;
    if (state().sourceKind == SourceKind::None) machine_.transition(media::sourceKindForDisc(type));
    subtitles_.clearText();
    open_.playCurrentSource();  // starts the disc when nothing plays; a playing source goes on
    return;
  }
}

void PlayerCore::refresh() {
  status::ControlInputs in;
  in.graphActive = graph_.graphActive();
  in.osdChecked = osdChecked_;
  status::readControlSettings(in);
  status::takeTransportMenus(in, transport_.menus());
  in.subtitleCueCount = subtitles_.cues().count();
  in.trackCount = starter_.trackCount();
  in.playlistCount = playlists_.count();
  in.videoPreset = video_.preset();
  in.aspectMode = video_.aspectMode();
  in.zoomItemTag = video::zoomItemTag(video_.zoom());
  in.flipped = video_.flipped();
  in.onDesktop = video_.onDesktop();
  in.bookmarkCount = bookmarks_.count();
  in.repeat = repeat_.state();
  in.titleChapterCount = chapters_.list().chaptersOf(state().title);
  in.chapterMenuItems = chapters_.list().kind == navigation::PartKind::None ? 2 : 3;
  in.subtitleLanguage = dvd_.subtitleLanguage();
  in.audioLanguage = dvd_.audioLanguage();
  in.dvdMenus = dvd_.menusAvailable();
  in.captionsOn = dvd_.captionsOn();
  in.captionBackgroundTransparent = dvd_.captionBackgroundTransparent();
  status::computeControlStates(state(), in, controls_);
  // A source whose chapter list went (or never came) lists its parts again.
  if (controls_.chapterRebuild == status::ChapterMenuRebuild::DvdChapters && graph_.dvdNavigator())
    chapters_.scanDvd(partsRootCaption(navigation::PartKind::DvdTitles));
  dvd_.applyStreamDisplay(controls_.dvdSubpictureDisplay);
  emit controlsChanged();
}

status::OsdLabelLook PlayerCore::osdLook() const {
  status::OsdView view;
  view.osdChecked = osdChecked_;
  view.graphActive = graph_.graphActive();
  view.fullScreen = fullScreen_;
  return status::osdLabelLook(state(), view, status::readOsdSettings());
}

void PlayerCore::toggleOsd() {
  osdChecked_ = !osdChecked_;
  emit osdChanged();
}

void PlayerCore::setFullScreen(bool fullScreen) {
  fullScreen_ = fullScreen;
  subtitles_.setFullScreen(fullScreen);
}

bool PlayerCore::dvdMenuKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  // Enter of the keypad comes with the keypad modifier.
  if (!isDvdKind(state().sourceKind) || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
    return false;
  const auto menuKey = navigation::menuKeyOf(qtKey);
  return menuKey && dvd_.menuKey(*menuKey);
}

bool PlayerCore::handleKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (dvdMenuKey(qtKey, modifiers)) return true;
  // With the window-local service the keys of the actions reach the player while one of its
  // windows has the focus; a system-wide service leaves this one empty and reports its own.
  const quint16 id = keyService_.identifierFor(qtKey, modifiers);
  if (!id) return false;
  hotKeys_.onHotKeyPressed(qtKey, id);
  return true;
}

void PlayerCore::setSystemHotKeys(std::unique_ptr<input::HotKeyService> service) {
  if (!service) return;
  service->setPressHandler([this](const input::HotKeyPress& press) { onSystemHotKey(press); });
  hotKeys_.setService(*service);
  systemKeys_ = std::move(service);  // the old one (if any) let its keys go in setService
}

void PlayerCore::onSystemHotKey(const input::HotKeyPress& press) {
  // A grabbed key never reaches the window with the focus: a DVD menu on screen in front of
  // the user still takes its keys first.
  if (press.playerFocused && dvdMenuKey(static_cast<int>(press.combo.key), press.combo.modifiers))
    return;
  hotKeys_.onHotKeyPressed(static_cast<int>(press.combo.key), press.identifier);
}

bool PlayerCore::pointerMovedOverPicture(int x, int y) {
  return isDvdKind(state().sourceKind) && dvd_.pointerMoved(x, y);
}

bool PlayerCore::pointerReleasedOverPicture(int x, int y) {
  return isDvdKind(state().sourceKind) && dvd_.pointerReleased(x, y);
}

void PlayerCore::unpackSkinInBackground() { pendingSkin_ = skins_.applySkinInForceInBackground(); }

skin::SkinManager::Outcome PlayerCore::takeSkinOutcome() {
  return pendingSkin_.valid() ? pendingSkin_.get() : skins_.applySkinInForce();
}

void PlayerCore::switchSkin(const QString& name) {
  skin::SwitchSteps steps;
  steps.isPlaying = [this] { return state().playState == PlayState::Playing; };
  steps.pause = [this] { graph_.pause(); };
  steps.resume = [this] { graph_.run(); };
  steps.reskinWindows = [this] { emit skinChanged(); };
  steps.refreshControls = [this] { refresh(); };
  skins_.switchTo(name, steps);
  language_.applyLanguage();
}

void PlayerCore::abandon() {
  shutDown_ = true;
  platform::removeSkinWorkFolder();
}

void PlayerCore::shutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (TimerEntry entry : {TimerEntry::MainTick, TimerEntry::AutoPlay})
    timers_.setEnabled(entry, false);
  if (graph_.graphActive()) {
    resume_.save();  // where the main title was left, before the graph goes
    if (state().playState == PlayState::Paused) graph_.run();
    graph_.stopAndClear();
  }
  subtitles_.clearText();
  subtitles_.clear();
  if (settings::read(settings::keys::start_set::AutoSkinChange)) skins_.autoChangeAtExit();
  if (codecs_) codecs_->unregisterCodecs();
  playlists_.save(settings::playlistStore());
  settings::closeAllStores();
  skins_.cleanUp();
  platform::removeSkinWorkFolder();
}

}  // namespace kv::core
