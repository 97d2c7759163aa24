#pragma once
// A player core for disc starts on real pipelines: state, graph, transport and starter, with a
// host that restarts the starter for the next track, and drives declared as folder-backed
// drives (the player's own drive code reads them).

#include "GraphTestSupport.h"
#include "PipelineQueries.h"
#include "TransportFixture.h"

#include "media/DriveTable.h"
#include "media/FolderDrives.h"
#include "media/SystemDriveAccess.h"
#include "playback/MediaStarter.h"

#include <QStringList>
#include <QThread>

#include <vector>

namespace kv::playback::test {

// Restarts go through the real starter; what each start published is kept per start.
struct DiscHost : RecordingHost {
  MediaStarter* starter = nullptr;
  std::vector<int> startedTracks;
  std::vector<int> reportedHeights;
  void startCurrentSource() override {
    calls << QStringLiteral("startPlay");
    const PlayerState& state = machine->state();
    starter->start(state.driveIndex);
    startedTracks.push_back(state.trackIndex);
    reportedHeights.push_back(state.reportedVideoHeight);
  }
  int trackCount() const override { return starter->trackCount(); }
};

// The resume question's timer is noted among the start's announcements too.
struct NotingTimers : RecordingTimers {
  QStringList* notes = nullptr;
  void start(TimerEntry e) override {
    RecordingTimers::start(e);
    if (notes && e == TimerEntry::ResumeQuestion) *notes << QStringLiteral("timer %1").arg(int(e));
  }
};

struct DiscRig {
  PlayerState state;
  PlayerStateMachine machine{state};
  FilterGraph graph;
  NotingTimers timers;
  DiscHost host;
  Transport transport{machine, graph, timers, host};
  MediaStarter starter{machine, graph, timers};
  media::OpticalDriveTable drives;
  QStringList hookCalls;
  std::vector<kv::dvd::DvdEvent> events;
  bool eventsOnUiThread = true;
  int completions = 0;
  std::vector<std::int64_t> endPositions;  // where each stream ended
  QString error;

  DiscRig() {
    host.machine = &machine;
    host.starter = &starter;
    host.listen(transport);
    listen();
    starter.setDriveTable(&drives);
    QObject::connect(&graph, &FilterGraph::dvdEvent, [this](const kv::dvd::DvdEvent& e) {
      eventsOnUiThread =
          eventsOnUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
      events.push_back(e);
    });
    QObject::connect(&graph, &FilterGraph::graphComplete, [this] {
      ++completions;
      endPositions.push_back(graph.positionNs().value_or(-1));
      transport.onStreamEnd(false);
    });
    QObject::connect(&graph, &FilterGraph::graphError, [this](const QString& e) { error = e; });
  }

  // What the start announces, in order.
  void listen() {
    QObject::connect(&starter, &MediaStarter::refreshRequested,
                     [this] { hookCalls << QStringLiteral("refresh"); });
    QObject::connect(&starter, &MediaStarter::mediaTypeChanged,
                     [this](const QString& l) { hookCalls << QStringLiteral("label ") + l; });
    QObject::connect(&starter, &MediaStarter::errorShown,
                     [this](const QString& caption, const QString& text) {
                       hookCalls << caption + QStringLiteral(": ") + text;
                     });
    // A DVD's start asks for its chapter list and its bookmarks.
    QObject::connect(&starter, &MediaStarter::dvdStarted, [this] {
      hookCalls << QStringLiteral("dvd chapters") << QStringLiteral("bookmarks");
    });
    QObject::connect(&starter, &MediaStarter::discTracksStarted,
                     [this](int n) { hookCalls << QStringLiteral("track chapters %1").arg(n); });
    timers.notes = &hookCalls;
  }

  // Declares `name=path` drives and rescans the table through the player's drive access.
  void declareDrives(const QStringList& declarations) {
    media::SystemDriveAccess access({false, media::parseFolderDrives(declarations)});
    drives.scan(access);
  }

  void startDisc(media::SourceKind kind, int driveIndex, int track = 0) {
    state.sourceKind = kind;
    state.driveIndex = driveIndex;
    state.trackIndex = track;
    starter.start(driveIndex);
  }

  void startDvdFolder(const QString& path) {
    state.sourceKind = media::SourceKind::DvdFolder;
    state.dvdFolderPath = path;
    starter.start(-1);
  }

  bool sawEvent(kv::dvd::EventType type, int title = -1, int chapter = -1,
                kv::dvd::Domain domain = {}) const {
    for (const auto& e : events) {
      if (e.type != type) continue;
      if (title >= 0 && e.title != title) continue;
      if (chapter >= 0 && e.chapter != chapter) continue;
      if (type == kv::dvd::EventType::DomainChange && e.domain != domain) continue;
      return true;
    }
    return false;
  }
};

#ifdef KV_DVD_MEDIA_DIR
// A DVD folder of the dvd tests' fixtures (tests/dvd/make_dvd_fixtures.sh): "discA", ...
inline QString disc(const char* name) {
  return QStringLiteral(KV_DVD_MEDIA_DIR "/") + QLatin1String(name);
}
#endif

}  // namespace kv::playback::test
