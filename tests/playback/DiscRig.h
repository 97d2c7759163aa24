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
#include "playback/StartPlay.h"

#include <QStringList>
#include <QThread>

#include <vector>

namespace kv::playback::test {

// Restarts go through the real starter; what each start published is kept per start.
struct DiscHost : RecordingHost {
  MediaStarter* starter = nullptr;
  std::vector<int> startedTracks;
  std::vector<int> reportedHeights;
  void startPlay() override {
    calls << QStringLiteral("startPlay");
    starter->start(state->driveIndex);
    startedTracks.push_back(state->trackIndex);
    reportedHeights.push_back(state->reportedVideoHeight);
  }
  int trackCount() const override { return starter->trackCount(); }
};

struct DiscRig {
  PlayerState state;
  FilterGraph graph;
  RecordingTimers timers;
  DiscHost host;
  Transport transport{state, graph, timers, host};
  MediaStarter starter;
  media::OpticalDriveTable drives;
  QStringList hookCalls;
  std::vector<kv::dvd::DvdEvent> events;
  bool eventsOnUiThread = true;
  int completions = 0;
  std::vector<std::int64_t> endPositions;  // where each stream ended
  QString error;

  DiscRig() : starter(state, graph, transport, hooks()) {
    host.state = &state;
    host.starter = &starter;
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

  MediaStarter::Hooks hooks() {
    MediaStarter::Hooks h;
    h.refresh = [this] { hookCalls << QStringLiteral("refresh"); };
    h.setMediaTypeLabel = [this](const QString& l) { hookCalls << QStringLiteral("label ") + l; };
    h.showMessage = [this](const QString& caption, const QString& text) {
      hookCalls << caption + QStringLiteral(": ") + text;
    };
    h.buildDvdChapters = [this] { hookCalls << QStringLiteral("dvd chapters"); };
    h.scanBookmarks = [this] { hookCalls << QStringLiteral("bookmarks"); };
    h.startTimer = [this](TimerEntry e) { hookCalls << QStringLiteral("timer %1").arg(int(e)); };
    h.buildTrackChapters = [this](int n) {
      hookCalls << QStringLiteral("track chapters %1").arg(n);
    };
    return h;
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
