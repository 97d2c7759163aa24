// Audio and subpicture streams: attributes, and a choice that survives chapter changes.

#include "DvdHarness.h"

#include <gtest/gtest.h>

namespace kv::dvd::test {
namespace {

// The titles have a grey band where the subpicture boxes lie (English left, French right); a
// shown box covers it.
bool covered(const std::array<int, 3>& p) {
  const bool grey =
      std::abs(p[0] - 128) < 30 && std::abs(p[1] - 128) < 30 && std::abs(p[2] - 128) < 30;
  return p[0] >= 0 && !grey;
}

TEST(DvdStreams, AttributesOfTheTitlesStreams) {
  DvdHarness h(discA());
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.nav()->playTitle(1));
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::ChapterStart; }));
  INavigator* nav = h.nav();
  EXPECT_EQ(nav->audioState().available, 2);
  EXPECT_EQ(nav->subpictureState().available, 2);
  const struct {
    int stream;
    const char* language;
    int channels;
  } audio[] = {{0, "en", 2}, {1, "de", 6}};
  for (const auto& a : audio) {
    AudioAttributes attr;
    ASSERT_TRUE(nav->audioAttributes(a.stream, &attr));
    EXPECT_EQ(attr.language, a.language);
    EXPECT_EQ(attr.channels, a.channels);
    EXPECT_EQ(attr.format, AudioFormat::AC3);
    EXPECT_EQ(attr.frequency, 48000);
  }
  AudioAttributes none;
  EXPECT_FALSE(nav->audioAttributes(2, &none));
  SubpictureAttributes sp;
  ASSERT_TRUE(nav->subpictureAttributes(1, &sp));
  EXPECT_EQ(sp.language, "fr");
  EXPECT_FALSE(nav->subpictureAttributes(5, &sp));
  EXPECT_FALSE(nav->selectAudioStream(2));
  EXPECT_FALSE(nav->selectSubpictureStream(2));
  // A title with one angle (dvdauthor makes no multi-angle titles).
  EXPECT_EQ(nav->angleState().available, 1);
  EXPECT_EQ(nav->angleState().current, 1);
  EXPECT_TRUE(nav->selectAngle(1));
  EXPECT_FALSE(nav->selectAngle(2));
}

TEST(DvdStreams, ChosenStreamsPersistAcrossChaptersAndSubpicturesSwitchOff) {
  // In real time, so that what the sinks show belongs to the chapter being checked.
  DvdHarness h(discA(), /*sync=*/true);
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.nav()->playTitle(1));
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::ChapterStart; }));
  h.pump(300);
  EXPECT_EQ(h.audioChannels(), 2) << "the disc starts with English stereo";

  ASSERT_TRUE(h.nav()->selectAudioStream(1));
  ASSERT_TRUE(h.nav()->selectSubpictureStream(1));
  ASSERT_TRUE(h.nav()->setSubpictureState(true));
  // Past two chapter boundaries, where a disc's own stream commands would take over.
  ASSERT_TRUE(h.waitFor(
      [](const DvdEvent& e) { return e.type == EventType::ChapterStart && e.chapter == 3; }));
  ASSERT_TRUE(h.waitForTime(5));
  h.pump(200);
  EXPECT_EQ(h.nav()->audioState().current, 1);
  EXPECT_EQ(h.nav()->subpictureState().current, 1);
  EXPECT_EQ(h.audioChannels(), 6);
  EXPECT_TRUE(covered(h.pixel(500, 485))) << "French subpicture shown";
  EXPECT_FALSE(covered(h.pixel(200, 485))) << "English one not";

  ASSERT_TRUE(h.nav()->setSubpictureState(false));
  ASSERT_TRUE(h.nav()->playChapter(2));
  ASSERT_TRUE(h.waitForTime(3));
  h.pump(200);
  EXPECT_TRUE(h.nav()->subpictureState().disabled);
  EXPECT_FALSE(covered(h.pixel(500, 485))) << "subpictures off";
  EXPECT_EQ(h.audioChannels(), 6);
}

TEST(DvdStreams, AStreamOfAnotherCodingIsDecodedWhenChosen) {
  DvdHarness h(discC(), /*sync=*/true);
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.waitForTime(0));
  AudioAttributes mpeg;
  ASSERT_TRUE(h.nav()->audioAttributes(1, &mpeg));
  EXPECT_EQ(mpeg.format, AudioFormat::MPEG1);
  EXPECT_EQ(mpeg.language, "fr");
  h.pump(300);
  EXPECT_GT(h.audioBuffers(), 0);
  ASSERT_TRUE(h.nav()->selectAudioStream(1));
  // What was queued of the AC-3 stream plays out first (up to a second).
  h.pump(1300);
  const int before = h.audioBuffers();
  h.pump(800);
  EXPECT_GT(h.audioBuffers(), before) << "the MPEG audio decoder carries the sound now";
  EXPECT_EQ(h.nav()->audioState().current, 1);
}

TEST(DvdDiscId, StableAcrossRunsAndDifferentForAnotherDisc) {
  std::uint64_t first = 0;
  {
    DvdHarness h(discA());
    ASSERT_TRUE(h.play());
    first = h.nav()->discId();
  }
  DvdHarness again(discA() + "/VIDEO_TS/VIDEO_TS.IFO");
  ASSERT_TRUE(again.play());
  DvdHarness other(discB());
  ASSERT_TRUE(other.play()) << other.errorText();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(again.nav()->discId(), first);
  EXPECT_NE(other.nav()->discId(), first);
}

}  // namespace
}  // namespace kv::dvd::test
