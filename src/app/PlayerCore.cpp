#include "app/PlayerCore.h"

#include "app/ProcessClock.h"
#include "dvd/Navigator.h"
#include "dvd/TimeMath.h"
#include "platform/Folders.h"
#include "settings/TypedStore.h"

#include <QMetaObject>

#include <gst/gst.h>

#include <algorithm>
#include <functional>
#include <type_traits>

namespace kv::app {

using namespace kv::playback;

namespace {
// How often the end of a source is looked for, and the run's facts sampled, once it has started:
// as often as the main tick runs.
constexpr int kEndWatchMs = 100;

// A hook that calls whatever `slot` holds when it is called (the windows set their hooks after
// the core is built); an empty slot does nothing and answers the type's default.
template <typename R, typename... A>
std::function<R(A...)> forwardTo(const std::function<R(A...)>& slot) {
  return [&slot](A... args) -> R {
    if (slot) return slot(args...);
    if constexpr (!std::is_void_v<R>) return R{};
  };
}
}  // namespace

MediaStarter::Hooks PlayerCore::forwardStartHooks(PlayerCore* core) {
  const MediaStarter::Hooks& h = core->startHooks_;
  MediaStarter::Hooks f;
  f.refresh = forwardTo(h.refresh);
  f.setMediaTypeLabel = forwardTo(h.setMediaTypeLabel);
  f.playlistEntry = forwardTo(h.playlistEntry);
  f.playlistCount = forwardTo(h.playlistCount);
  f.buildPlaylistChapters = forwardTo(h.buildPlaylistChapters);
  f.applyVideoEffects = forwardTo(h.applyVideoEffects);
  f.applyAspectRatio = forwardTo(h.applyAspectRatio);
  f.isFullScreen = forwardTo(h.isFullScreen);
  f.enterFullScreen = forwardTo(h.enterFullScreen);
  f.subtitlesHaveLines = forwardTo(h.subtitlesHaveLines);
  f.loadEntrySubtitles = forwardTo(h.loadEntrySubtitles);
  f.setSubtitlesActive = forwardTo(h.setSubtitlesActive);
  f.showMessage = forwardTo(h.showMessage);
  f.buildDvdChapters = forwardTo(h.buildDvdChapters);
  f.scanBookmarks = forwardTo(h.scanBookmarks);
  f.startTimer = forwardTo(h.startTimer);
  f.buildTrackChapters = forwardTo(h.buildTrackChapters);
  return f;
}

status::StatusHooks PlayerCore::forwardStatusHooks(PlayerCore* core) {
  const status::StatusHooks& h = core->statusHooks_;
  status::StatusHooks f;
  f.tick = &core->tickHooks_;
  f.subtitlesLoaded = forwardTo(h.subtitlesLoaded);
  f.resumeQuestion = forwardTo(h.resumeQuestion);
  f.clearSubtitleText = forwardTo(h.clearSubtitleText);
  f.recordPlaylistEntry = forwardTo(h.recordPlaylistEntry);
  return f;
}

PlayerCore::PlayerCore(QObject* parent)
    : QObject(parent),
      transport_(state_, graph_, timers_, *this),
      starter_(state_, graph_, transport_, forwardStartHooks(this)),
      status_(state_, graph_, transport_, timers_, forwardStatusHooks(this)) {
  connect(&graph_, &FilterGraph::graphComplete, this, &PlayerCore::onGraphComplete);
  connect(&graph_, &FilterGraph::graphError, this, &PlayerCore::onGraphError);
  connect(&status_, &status::StatusController::displaysChanged, this, &PlayerCore::sample);
  endWatch_.setInterval(kEndWatchMs);
  connect(&endWatch_, &QTimer::timeout, this, [this] {
    sample();
    if (state_.playState == PlayState::Stopped) finish();
  });
  graph_.frames().setCallback([this](std::shared_ptr<const VideoFrame>) {
    // Streaming thread: note the first frame's time, and wake the UI thread once per batch.
    if (!frameSeen_.exchange(true)) firstFrameMs_ = millisecondsSinceProcessStart();
    if (!framePending_.exchange(true))
      QMetaObject::invokeMethod(
          this,
          [this] {
            framePending_ = false;
            noteFrame();
            emit frameArrived();
          },
          Qt::QueuedConnection);
  });
}

PlayerCore::~PlayerCore() {
  graph_.frames().setCallback({});
  shutDown();
}

void PlayerCore::startUp() {
  if (codecs_) return;  // registered already
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  codecs_ = std::make_unique<media::CodecRegistry>(kv::platform::codecFolder());
  codecs_->registerCodecs();
}

void PlayerCore::failStart(const QString& why) {
  noteError(why);
  QMetaObject::invokeMethod(this, &PlayerCore::finish, Qt::QueuedConnection);
}

void PlayerCore::openAndStartCurrentSource() {
  if (windowHost_) {
    windowHost_->openAndStartCurrentSource();
    return;
  }
  startPlay();
}

void PlayerCore::startPlay() {
  starter_.start(state_.driveIndex);
  const StartReport& report = starter_.lastReport();
  facts_.sourceKind = int(state_.sourceKind);
  facts_.mediaClass = report.mediaClass;
  facts_.mediaGroup = report.mediaGroup;
  facts_.recipe = report.recipe;
  facts_.fallbackUsed = report.fallbackUsed;
  facts_.hasVideo = state_.hasVideo;
  if (!report.runSucceeded) {
    if (facts_.error.isEmpty()) noteError(QStringLiteral("the source could not be started"));
    QMetaObject::invokeMethod(this, &PlayerCore::finish, Qt::QueuedConnection);
    return;
  }
  started_ = true;
  endWatch_.start();
}

void PlayerCore::onGraphComplete() {
  sample();
  facts_.reachedEnd = true;
  if (isDvdKind(state_.sourceKind)) {
    // Our DVD source ends its stream once the navigator has nothing more to play; what the
    // player shows then is the navigator's business, but the source is over.
    finish();
    return;
  }
  // Repeat modes are not chosen here yet: the end stops a file and advances a list.
  transport_.onStreamEnd(false);
}

void PlayerCore::onGraphError(const QString& text) {
  noteError(text);
  // A failed element ends the stream: stop the way the user's Stop does, so nothing hangs.
  if (started_ && state_.playState != PlayState::Stopped) transport_.stop();
}

void PlayerCore::noteError(const QString& text) {
  if (facts_.error.isEmpty()) facts_.error = text;
}

void PlayerCore::sample() {
  noteFrame();
  facts_.durationSeconds = std::max(facts_.durationSeconds, static_cast<double>(state_.duration));
  facts_.maxPositionSeconds =
      std::max(facts_.maxPositionSeconds, static_cast<double>(state_.position));
  if (!graph_.graphActive()) return;
  facts_.durationSeconds = std::max(facts_.durationSeconds, graphLengthSeconds());
  if (const auto p = graph_.positionNs(); p && *p > 0)
    facts_.maxPositionSeconds = std::max(facts_.maxPositionSeconds, static_cast<double>(*p) / 1e9);
}

double PlayerCore::graphLengthSeconds() const {
  // On a DVD the length is the title's, as the navigator reads it from the disc (no element of a
  // DVD graph answers a length query, which then goes through the whole graph).
  if (kv::dvd::INavigator* navigator = graph_.dvdNavigator()) {
    kv::dvd::TimeCode title;
    if (!navigator->totalTitleTime(&title)) return 0;
    const auto ticks =
        kv::dvd::ticksFromTimeCode(title, navigator->videoAttributes().framesPerSecond);
    return static_cast<double>(ticks) / static_cast<double>(kv::dvd::kTicksPerSecond);
  }
  const auto d = graph_.durationNs();
  return d && *d > 0 ? static_cast<double>(*d) / 1e9 : 0;
}

void PlayerCore::noteFrame() {
  // The graph forgets its frames when it is cleared; the run keeps what was shown.
  facts_.framesShown = std::max(facts_.framesShown, graph_.frames().frameCount());
  if (const auto frame = graph_.frames().last()) {
    facts_.videoWidth = frame->width;
    facts_.videoHeight = frame->height;
  }
}

void PlayerCore::finish() {
  endWatch_.stop();
  if (finished_) return;
  finished_ = true;
  emit sourceFinished();
}

RunFacts PlayerCore::facts() const {
  RunFacts f = facts_;
  f.playState = int(state_.playState);
  f.firstFrameMs = firstFrameMs_;
  return f;
}

void PlayerCore::abandon() {
  shutDown_ = true;
  kv::platform::removeSkinWorkFolder();
}

void PlayerCore::shutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  endWatch_.stop();
  if (graph_.graphActive()) graph_.stopAndClear();
  if (codecs_) codecs_->unregisterCodecs();
  kv::settings::closeAllStores();
  kv::platform::removeSkinWorkFolder();
}

}  // namespace kv::app
