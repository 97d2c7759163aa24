// Without our plugins in the registry the DSP filter and the effect filter are absent: render
// recipes play without them, pin recipes that need them fall back or render instead as their
// rule says.
// This process never loads the codec folder.
#include "GraphTestSupport.h"
#include "MediaFixtures.h"
#include "TransportFixture.h"

#include "playback/MediaStarter.h"
#include "playback/NamedFilters.h"

#include <gtest/gtest.h>

namespace kv::playback::test {
namespace {

TEST(AbsentMembersTest, RecipesFollowTheirFailureRules) {
  ensureApp();
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  GstElementFactory* dsp = gst_element_factory_find("kvdsp");
  ASSERT_EQ(dsp, nullptr) << "the registry must not know our plugins here";

  const struct {
    const char* file;
    bool plays;
    bool fallback;
    bool hasVideo;
  } cases[] = {
      {"clip.mkv", true, false, true},   // render: without them
      {"tone.mp3", true, true, false},   // ends at "DSP In": rendered instead
      {"prog3.ts", true, true, true},    // "OSD In" missing: fallback render
      {"tone.ogg", true, false, false},  // never uses them
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = mediaFixture(QString::fromLatin1(c.file));
    ASSERT_FALSE(path.isEmpty());
    PlayerState state;
    PlayerStateMachine machine{state};
    FilterGraph graph;
    RecordingTimers timers;
    MediaStarter starter(machine, graph, timers);
    bool ended = false;
    QObject::connect(&graph, &FilterGraph::graphComplete, [&] { ended = true; });
    state.sourceKind = SourceKind::MediaFile;
    state.mediaPath = path;
    starter.start(-1);
    EXPECT_FALSE(graph.isPresent(kDspFilter));
    EXPECT_FALSE(graph.isPresent(kEffectFilter));
    EXPECT_EQ(starter.lastReport().runSucceeded, c.plays);
    EXPECT_EQ(starter.lastReport().fallbackUsed, c.fallback);
    EXPECT_EQ(state.playState, c.plays ? PlayState::Playing : PlayState::Stopped);
    EXPECT_EQ(state.hasVideo, c.hasVideo);
    if (c.plays) EXPECT_TRUE(spinUntil([&] { return ended; }, 20000));
  }
}

}  // namespace
}  // namespace kv::playback::test
