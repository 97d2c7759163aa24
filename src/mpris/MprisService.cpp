#include "mpris/MprisService.h"

#include "core/PlayerCore.h"
#include "desktop/DesktopRegistration.h"
#include "media/open/AutoPlay.h"
#include "mpris/MprisAdaptors.h"
#include "platform/LocalFiles.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QLoggingCategory>
#include <QTimer>

namespace kv::mpris {

// QT_LOGGING_RULES="kv.mpris.debug=true" shows the commands the bus asked for.
Q_LOGGING_CATEGORY(lcMpris, "kv.mpris", QtInfoMsg)

using playback::PlayState;

namespace {
// After a seek asked over the bus, Seeked follows the first reading this far from playing on,
// or this long after the seek, whichever comes first.
constexpr std::int64_t kAskedSeekToleranceUs = 250'000;
constexpr qint64 kAskedSeekWaitMs = 1000;
}  // namespace

MprisService::MprisService(core::PlayerCore& core, Hooks hooks, QObject* parent)
    : QObject(parent), core_(core), hooks_(std::move(hooks)) {
  new RootAdaptor(this);
  player_ = new PlayerAdaptor(this);

  // Everything that can change a property: the play state, the source, the control states after
  // each command, the main tick (length, title and chapter, position), the volume.
  playback::PlayerStateMachine& machine = core_.stateMachine();
  connect(&machine, &playback::PlayerStateMachine::playStateChanged, this, [this] { update(); });
  connect(&machine, &playback::PlayerStateMachine::sourceKindChanged, this, [this] { update(); });
  connect(&core_, &core::PlayerCore::controlsChanged, this, [this] { update(); });
  connect(&core_, &core::PlayerCore::displaysChanged, this, [this] {
    update();
    checkForJump();
  });
  connect(&core_, &core::PlayerCore::sourceStarted, this, [this] {
    ++sourceNumber_;
    update();
  });
  connect(&core_.audio(), &audio::AudioOutput::volumeShown, this, [this] { update(); });
}

MprisService::~MprisService() {
  if (!registered_) return;
  bus_.unregisterService(QString::fromLatin1(kServiceName));
  bus_.unregisterObject(QString::fromLatin1(kObjectPath));
}

bool MprisService::start(QDBusConnection bus) {
  if (registered_) return true;
  if (!bus.isConnected()) {
    qCInfo(lcMpris, "no session bus (%s); media keys and playerctl will not see the player",
           qPrintable(bus.lastError().message()));
    return false;
  }
  if (!bus.registerObject(QString::fromLatin1(kObjectPath), this,
                          QDBusConnection::ExportAdaptors)) {
    qCInfo(lcMpris, "cannot register %s on the session bus; running without MPRIS", kObjectPath);
    return false;
  }
  if (!bus.registerService(QString::fromLatin1(kServiceName))) {
    qCInfo(lcMpris, "the bus name %s is not ours (%s); running without MPRIS", kServiceName,
           qPrintable(bus.lastError().message()));
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    return false;
  }
  bus_ = bus;
  registered_ = true;
  mimeTypes_ = desktop::allMimeTypes(desktop::shippedMimeTable());
  shown_ = properties();
  lastPositionUs_ = positionUs();
  lastTrackId_ = trackId(facts());
  sinceLastReading_.start();
  qCDebug(lcMpris, "%s on the session bus", kServiceName);
  return true;
}

// ------------------------------------------------------------------------------- reading

PlayerFacts MprisService::facts() const {
  const playback::PlayerState& s = core_.state();
  const playback::FilterGraph& graph = core_.graph();
  const input::CommandRegistry& commands = core_.commands();
  PlayerFacts f;
  f.playState = s.playState;
  f.sourceKind = s.sourceKind;
  f.mediaPath = s.mediaPath;
  f.dvdFolderPath = s.dvdFolderPath;
  if (media::isDiscKind(s.sourceKind)) f.discLabel = core_.volumeLabel();
  f.title = s.title;
  f.chapter = s.chapter;
  f.trackIndex = s.trackIndex;
  f.playlistIndex = s.playlistIndex;
  const bool graphed = playback::isNonDvdKind(s.sourceKind) && graph.graphActive();
  f.lengthUs = secondsToUs(s.duration);
  if (graphed) {
    if (const auto ns = graph.durationNs(); ns && *ns > 0) f.lengthUs = nsToUs(*ns);
  }
  f.speedPermille = s.speedPermille;
  f.forwardRate = s.forwardRate;
  f.backwardRate = s.backwardRate;
  f.volumePercent = core_.audio().volume();
  f.sourceNumber = sourceNumber_;
  f.playAvailable = commands.isAvailable(QStringLiteral("Play1"));
  f.nextAvailable = commands.isAvailable(QStringLiteral("NextChapter1"));
  f.previousAvailable = commands.isAvailable(QStringLiteral("PreviousChapter1"));
  f.seekable =
      (media::isDvdKind(s.sourceKind) || graphed) && !playback::isClockedExtension(s.mediaExt);
  return f;
}

std::int64_t MprisService::positionUs() const {
  const playback::PlayerState& s = core_.state();
  if (s.playState == PlayState::Stopped) return 0;
  const playback::FilterGraph& graph = core_.graph();
  if (playback::isNonDvdKind(s.sourceKind) && graph.graphActive() &&
      !playback::isClockedExtension(s.mediaExt)) {
    if (const auto ns = graph.positionNs(); ns && *ns >= 0) return nsToUs(*ns);
  }
  return secondsToUs(s.position);
}

void MprisService::update() {
  if (!registered_) return;
  const QVariantMap now = properties();
  const QVariantMap changed = changedProperties(shown_, now);
  shown_ = now;
  if (!changed.isEmpty()) sendPropertiesChanged(kPlayerInterface, changed);
}

void MprisService::checkForJump() {
  if (!registered_) return;
  const PlayerFacts f = facts();
  const std::int64_t now = positionUs();
  const QString id = trackId(f);
  const std::int64_t elapsedUs =
      sinceLastReading_.isValid() ? sinceLastReading_.nsecsElapsed() / 1000 : 0;
  const bool playing = f.playState != PlayState::Stopped && f.playState != PlayState::Paused;
  const double rate = playbackRate(f);
  bool seeked = false;
  if (f.playState == PlayState::Stopped) {
    seekAsked_ = false;  // a stop puts the position back to 0: no jump
  } else if (id == lastTrackId_) {
    if (seekAsked_) {
      seeked =
          positionJumped(lastPositionUs_, now, elapsedUs, playing, rate, kAskedSeekToleranceUs) ||
          sinceSeekAsked_.elapsed() >= kAskedSeekWaitMs;
    } else {
      seeked = positionJumped(lastPositionUs_, now, elapsedUs, playing, rate);
    }
  } else {
    seekAsked_ = false;  // a new track: its metadata says so, not Seeked
  }
  if (seeked) {
    seekAsked_ = false;
    emit player_->Seeked(now);
  }
  lastPositionUs_ = now;
  lastTrackId_ = id;
  sinceLastReading_.restart();
}

void MprisService::sendPropertiesChanged(const char* interface, const QVariantMap& changed) {
  QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                                   QString::fromLatin1(kPropertiesInterface),
                                                   QStringLiteral("PropertiesChanged"));
  signal << QString::fromLatin1(interface) << changed << QStringList();
  bus_.send(signal);
}

// ------------------------------------------------------------------------------- driving

bool MprisService::runCommand(const char* control) {
  const QString name = QString::fromLatin1(control);
  // As a hot key: only what the control states leave available.
  if (!core_.commands().isAvailable(name)) {
    qCDebug(lcMpris, "%s is not available now", control);
    return false;
  }
  qCDebug(lcMpris, "runs %s", control);
  return core_.commands().run(name);
}

void MprisService::raise() {
  if (hooks_.raise) hooks_.raise();
}

void MprisService::quit() {
  // After the reply has gone: the normal shutdown ends the event loop.
  if (hooks_.quit) QTimer::singleShot(0, this, hooks_.quit);
}

void MprisService::play() {
  // Play/pause starts the chosen source when stopped, plays on when paused, and ends a scan.
  if (core_.state().playState != PlayState::Playing) runCommand("Play1");
}

void MprisService::pause() {
  switch (core_.state().playState) {
    case PlayState::Playing: runCommand("Play1"); break;
    case PlayState::FastBackward:
    case PlayState::FastForward:
      // Play/pause ends the scan first; then it pauses.
      if (runCommand("Play1") && core_.state().playState == PlayState::Playing) runCommand("Play1");
      break;
    default: break;
  }
}

void MprisService::playPause() {
  if (core_.state().playState == PlayState::Stopped || core_.state().playState == PlayState::Paused)
    play();
  else
    pause();
}

void MprisService::stop() { runCommand("Stop1"); }
void MprisService::next() { runCommand("NextChapter1"); }
void MprisService::previous() { runCommand("PreviousChapter1"); }

void MprisService::seekToSecond(std::int64_t second) {
  qCDebug(lcMpris, "seeks to %lld s", static_cast<long long>(second));
  // As the go-to-time command does.
  core_.transport().seekTo(second);
  seekAsked_ = true;
  sinceSeekAsked_.start();
}

void MprisService::seek(qlonglong offsetUs) {
  const SeekPlan plan = relativeSeek(facts(), positionUs(), offsetUs);
  switch (plan.kind) {
    case SeekPlan::Kind::SeekTo: seekToSecond(plan.second); break;
    case SeekPlan::Kind::Next: next(); break;
    case SeekPlan::Kind::Ignore: break;
  }
}

void MprisService::setPosition(const QString& trackIdPath, qlonglong positionUs) {
  if (const auto second = absoluteSeek(facts(), trackIdPath, positionUs)) seekToSecond(*second);
}

void MprisService::openUri(const QString& uri) {
  // A file or folder as a drop hands it over: a media file (with its subtitles), a DVD folder or
  // its IFO, a disc image or a Video CD folder played as its disc.
  const std::optional<QString> path = platform::localPathOfFileUri(uri);
  if (!path || open::choiceForPath(*path).kind == open::AutoPlayChoice::Nothing) {
    qCInfo(lcMpris, "OpenUri refused: %s", qPrintable(uri));
    if (calledFromDBus())
      sendErrorReply(QDBusError::InvalidArgs,
                     QStringLiteral("nothing the player can open: %1").arg(uri));
    return;
  }
  core_.openCommands().openPath(*path);
  core_.refresh();
}

void MprisService::setVolume(double volume) {
  const int percent = volumeFromMpris(volume);
  // The control panel's volume slider; the stored volume and the mixer follow.
  if (!core_.commands().run(QStringLiteral("Volume"), percent)) core_.audio().setVolume(percent);
}

}  // namespace kv::mpris
