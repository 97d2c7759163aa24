// Playback speed on a DVD folder, against the clock: the speed command's rate seek reaches our
// DVD source, every segment carries the rate, and the DSP plays the sound like a tape.
#include "DiscRig.h"
#include "MediaFixtures.h"

#include "playback/TransportTables.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>

namespace kv::playback::test {
namespace {

using kv::dvd::Domain;
using kv::dvd::EventType;

class DvdSpeedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ensureApp();
    loadCodecFolder();
  }
  void SetUp() override {
    if (!QFileInfo::exists(disc("discA/VIDEO_TS/VIDEO_TS.IFO")))
      GTEST_SKIP() << "DVD fixtures were not generated";
    // Timing is what these tests measure: sinks wait for the clock.
    qputenv("KORVANEDVD_SINK_SYNC", "1");
  }
  void TearDown() override { qputenv("KORVANEDVD_SINK_SYNC", "0"); }

  // Title 1 of discA (8 s, chapters at 0, 2, 4 and 6 s, then title 2 of 6 s), playing.
  static void startTitleOne(DiscRig& rig) {
    rig.startDvdFolder(disc("discA"));
    ASSERT_TRUE(rig.starter.lastReport().runSucceeded);
    kv::dvd::INavigator* nav = rig.graph.dvdNavigator();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(
        spinUntil([&] { return nav->location().domain == Domain::VideoManagerMenu; }, 5000));
    ASSERT_TRUE(nav->playTitle(1));
    ASSERT_TRUE(spinUntil([&] { return rig.sawEvent(EventType::ChapterStart, 1, 1); }, 5000));
  }

  static double titleSeconds(const DiscRig& rig) {
    const auto ns = rig.graph.positionNs();
    return ns ? *ns / 1e9 : -1;
  }

  // Wall seconds the disc takes to play `stretch` seconds of its title from where it is now.
  static double wallSecondsFor(const DiscRig& rig, double stretch) {
    const double from = titleSeconds(rig);
    EXPECT_GE(from, 0);
    QElapsedTimer wall;
    wall.start();
    EXPECT_TRUE(spinUntil([&] { return titleSeconds(rig) >= from + stretch; }, 15000));
    return wall.elapsed() / 1000.0;
  }
};

TEST_F(DvdSpeedTest, SpeedChangesTheWallTimeOfTheTitle) {
  struct Case {
    int permille;
    double stretch;  // title seconds measured: two wall seconds at the speed
  };
  for (const Case c : {Case{2000, 4.0}, Case{500, 1.0}}) {
    SCOPED_TRACE(c.permille);
    DiscRig rig;
    startTitleOne(rig);
    rig.events.clear();
    rig.transport.setSpeed(c.permille);
    EXPECT_EQ(rig.state.osdText, speedMessage(c.permille));
    spinFor(300);  // the rate seek settles
    const double before = titleSeconds(rig);
    EXPECT_LT(before, 1.5) << "the speed change plays on from the picture on show";
    const double expected = c.stretch * 1000.0 / c.permille;
    EXPECT_NEAR(wallSecondsFor(rig, c.stretch), expected, expected * 0.05);
    EXPECT_FALSE(rig.sawEvent(EventType::ChapterStart, 1, 1))
        << "only the speed changed, not the chapter";
    // The DSP consumed the rate: the sound leaves it resampled, in a segment of normal speed.
    GstElement* dsp = findByFactory(rig.graph.pipeline(), "kvdsp");
    ASSERT_NE(dsp, nullptr);
    GstPad* out = gst_element_get_static_pad(dsp, "src");
    GstEvent* sticky = gst_pad_get_sticky_event(out, GST_EVENT_SEGMENT, 0);
    ASSERT_NE(sticky, nullptr);
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(sticky, &segment);
    EXPECT_DOUBLE_EQ(segment->rate, 1.0);
    EXPECT_DOUBLE_EQ(segment->applied_rate, c.permille / 1000.0);
    gst_event_unref(sticky);
    gst_object_unref(out);
    gst_object_unref(dsp);
    EXPECT_TRUE(rig.error.isEmpty()) << rig.error.toStdString();
  }
}

// The speed in force when a disc starts holds from its first picture: discC's 4 s title, which
// plays first, takes 2 s at 2.0.
TEST_F(DvdSpeedTest, SpeedInForceAtTheStartHoldsFromTheFirstPicture) {
  DiscRig rig;
  rig.state.speedPermille = 2000;
  QElapsedTimer wall;
  wall.start();
  rig.startDvdFolder(disc("discC"));
  ASSERT_TRUE(rig.starter.lastReport().runSucceeded);
  ASSERT_TRUE(spinUntil([&] { return rig.sawEvent(EventType::DomainChange, -1, -1, Domain::Stop); },
                        10000));
  EXPECT_NEAR(wall.elapsed() / 1000.0, 2.0, 0.3);
  EXPECT_TRUE(rig.error.isEmpty()) << rig.error.toStdString();
}

TEST_F(DvdSpeedTest, SpeedOutlastsMenusChapterJumpsAndTheSeamlessTitleChange) {
  DiscRig rig;
  rig.startDvdFolder(disc("discA"));
  ASSERT_TRUE(rig.starter.lastReport().runSucceeded);
  kv::dvd::INavigator* nav = rig.graph.dvdNavigator();
  ASSERT_NE(nav, nullptr);
  ASSERT_TRUE(spinUntil([&] { return nav->location().domain == Domain::VideoManagerMenu; }, 5000));
  // Chosen in the menu, the speed is there when the title starts.
  rig.transport.setSpeed(2000);
  spinFor(300);
  ASSERT_TRUE(nav->playTitle(1));
  ASSERT_TRUE(spinUntil([&] { return rig.sawEvent(EventType::ChapterStart, 1, 1); }, 5000));
  ASSERT_TRUE(spinUntil([&] { return titleSeconds(rig) >= 0.3; }, 5000));
  EXPECT_NEAR(wallSecondsFor(rig, 2.0), 1.0, 0.1);

  // A chapter jump: the new chapter plays at the same speed, and the chapter the speed change
  // played on in was not announced twice.
  rig.events.clear();
  ASSERT_TRUE(rig.graph.dvdNavigator()->playChapter(1));
  ASSERT_TRUE(spinUntil([&] { return rig.sawEvent(EventType::ChapterStart, 1, 1); }, 5000));
  ASSERT_TRUE(spinUntil([&] { return titleSeconds(rig) >= 0.3 && titleSeconds(rig) < 4; }, 5000));
  EXPECT_NEAR(wallSecondsFor(rig, 4.0), 2.0, 0.1);

  // Title 1 runs into title 2 without a jump; its running time carries on at the speed.
  ASSERT_TRUE(spinUntil([&] { return rig.sawEvent(EventType::TitleChange, 2); }, 8000));
  ASSERT_TRUE(spinUntil([&] { return titleSeconds(rig) >= 0.3 && titleSeconds(rig) < 2; }, 5000));
  EXPECT_NEAR(wallSecondsFor(rig, 4.0), 2.0, 0.1);
  EXPECT_EQ(rig.state.speedPermille, 2000);

  // Back to normal speed for the rest of the title.
  rig.transport.stepSpeed(2);
  spinFor(300);
  const double rest = std::min(1.0, 5.8 - titleSeconds(rig));
  ASSERT_GT(rest, 0.3);
  EXPECT_NEAR(wallSecondsFor(rig, rest), rest, 0.1);
  EXPECT_TRUE(rig.error.isEmpty()) << rig.error.toStdString();
}

}  // namespace
}  // namespace kv::playback::test
