#include "app/RunWatch.h"

#include "core/PlayerCore.h"
#include "dvd/Navigator.h"
#include "dvd/TimeMath.h"

#include <QMetaObject>

#include <algorithm>

namespace kv::app {

using namespace kv::playback;

namespace {
// How often the run's facts are sampled once it has started: as often as the main tick runs.
constexpr int kSampleMs = 100;
QString dvdDomainName(kv::dvd::Domain domain) {
  switch (domain) {
    case kv::dvd::Domain::FirstPlay: return QStringLiteral("first-play");
    case kv::dvd::Domain::VideoManagerMenu:
    case kv::dvd::Domain::VideoTitleSetMenu: return QStringLiteral("menu");
    case kv::dvd::Domain::Title: return QStringLiteral("title");
    case kv::dvd::Domain::Stop: return QStringLiteral("stop");
    case kv::dvd::Domain::None: break;
  }
  return {};
}
}  // namespace

RunWatch::RunWatch(core::PlayerCore& core, QObject* parent) : QObject(parent), core_(core) {
  connect(&core_, &core::PlayerCore::sourceStarted, this, &RunWatch::onStarted);
  connect(&core_.graph(), &FilterGraph::graphComplete, this, &RunWatch::onGraphComplete);
  connect(&core_.graph(), &FilterGraph::graphError, this, &RunWatch::noteError);
  connect(&core_.status(), &status::StatusController::displaysChanged, this, &RunWatch::sample);
  connect(&core_, &core::PlayerCore::frameArrived, this, &RunWatch::noteFrame);
  sampling_.setInterval(kSampleMs);
  connect(&sampling_, &QTimer::timeout, this, &RunWatch::sample);
  // The run is over as soon as playback has stopped after it started, not at the next sample;
  // a stop on the way to the next entry or track (within the same event) is not the end.
  connect(&core_.stateMachine(), &PlayerStateMachine::playStateChanged, this,
          [this](PlayState, PlayState to) {
            if (!started_ || to != PlayState::Stopped) return;
            QTimer::singleShot(0, this, [this] {
              if (core_.state().playState != PlayState::Stopped) return;
              sample();
              finish();
            });
          });
}

void RunWatch::failStart(const QString& why) {
  noteError(why);
  QMetaObject::invokeMethod(this, &RunWatch::finish, Qt::QueuedConnection);
}

QString RunWatch::startedSource() const {
  const PlayerState& s = core_.state();
  switch (s.sourceKind) {
    case SourceKind::MediaFile: return s.mediaPath;
    case SourceKind::DvdFolder: return s.dvdFolderPath;
    case SourceKind::PlaylistItem: return core_.playlists().path(s.playlistIndex);
    default: {
      const media::OpticalDrive* drive = core_.drives().at(s.driveIndex);
      return drive ? drive->name() : QString();
    }
  }
}

void RunWatch::onStarted(const StartReport& report) {
  // A run started without a source plays what the start action chose.
  if (facts_.source.isEmpty()) facts_.source = startedSource();
  facts_.sourceKind = int(core_.state().sourceKind);
  facts_.mediaClass = report.mediaClass;
  facts_.mediaGroup = report.mediaGroup;
  facts_.recipe = report.recipe;
  facts_.fallbackUsed = report.fallbackUsed;
  facts_.hasVideo = core_.state().hasVideo;
  if (!report.runSucceeded) {
    if (facts_.error.isEmpty()) noteError(QStringLiteral("the source could not be started"));
    QMetaObject::invokeMethod(this, &RunWatch::finish, Qt::QueuedConnection);
    return;
  }
  started_ = true;
  sampling_.start();
}

void RunWatch::onGraphComplete() {
  sample();
  facts_.reachedEnd = true;
  // Our DVD source ends its stream once the navigator has nothing more to play: the source is
  // over, whatever the player shows then.
  if (isDvdKind(core_.state().sourceKind)) finish();
}

void RunWatch::noteError(const QString& text) {
  if (facts_.error.isEmpty()) facts_.error = text;
}

void RunWatch::sample() {
  noteFrame();
  const PlayerState& s = core_.state();
  facts_.durationSeconds = std::max(facts_.durationSeconds, static_cast<double>(s.duration));
  facts_.maxPositionSeconds = std::max(facts_.maxPositionSeconds, static_cast<double>(s.position));
  const FilterGraph& graph = core_.graph();
  if (!graph.graphActive()) return;
  facts_.durationSeconds = std::max(facts_.durationSeconds, graphLengthSeconds());
  if (const auto p = graph.positionNs(); p && *p > 0)
    facts_.maxPositionSeconds = std::max(facts_.maxPositionSeconds, static_cast<double>(*p) / 1e9);
}

double RunWatch::graphLengthSeconds() const {
  const FilterGraph& graph = core_.graph();
  // On a DVD the length is the title's, as the navigator reads it from the disc (no element of a
  // DVD graph answers a length query, which then goes through the whole graph).
  if (kv::dvd::INavigator* navigator = graph.dvdNavigator()) {
    kv::dvd::TimeCode title;
    if (!navigator->totalTitleTime(&title)) return 0;
    const auto ticks =
        kv::dvd::ticksFromTimeCode(title, navigator->videoAttributes().framesPerSecond);
    return static_cast<double>(ticks) / static_cast<double>(kv::dvd::kTicksPerSecond);
  }
  const auto d = graph.durationNs();
  return d && *d > 0 ? static_cast<double>(*d) / 1e9 : 0;
}

void RunWatch::noteFrame() {
  // The graph forgets its frames when it is cleared; the run keeps what was shown.
  FrameStore& frames = core_.graph().frames();
  facts_.framesShown = std::max(facts_.framesShown, frames.frameCount());
  if (const auto frame = frames.last()) {
    facts_.videoWidth = frame->width;
    facts_.videoHeight = frame->height;
  }
}

void RunWatch::finish() {
  sampling_.stop();
  if (finished_) return;
  finished_ = true;
  emit sourceFinished();
}

RunFacts RunWatch::facts() const {
  RunFacts f = facts_;
  f.playState = int(core_.state().playState);
  f.firstFrameMs = core_.firstFrameMs();
  const navigation::DvdTrail& trail = core_.dvd().trail();
  f.dvdDomain = dvdDomainName(trail.domain);
  f.dvdTitle = trail.title;
  f.dvdChapter = trail.chapter;
  f.dvdTitlesEntered = QList<int>(trail.titlesEntered.begin(), trail.titlesEntered.end());
  return f;
}

}  // namespace kv::app
