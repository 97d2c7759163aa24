// First play, menus and buttons, title/chapter/time events, the end of the disc.

#include "DvdHarness.h"
#include "support/ElementProperties.h"

#include <gst/video/navigation.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <string>

namespace kv::dvd::test {
namespace {

// Reads a pixel as {R, G, B}: strong red with little green or blue counts as highlighted; for
// example, {230, 20, 20} does and a navy {0, 0, 128} does not.
bool highlighted(const std::array<int, 3>& p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }

// Both title and chapter must match, so chapter 1 of title 2 does not count as chapter 1 of title
// 1.
bool isChapter(const DvdEvent& e, int title, int chapter) {
  return e.type == EventType::ChapterStart && e.title == title && e.chapter == chapter;
}

// With no title asked for, the disc's first play lands in the video manager menu; the pump lets
// frames reach the sink before size and button count are read.
TEST(DvdPlayback, FirstPlayShowsTheMenuWithItsButtons) {
  DvdHarness h(discA());
  ASSERT_EQ(h.renderResult(), RenderCode::Rendered);
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) {
    return e.type == EventType::DomainChange && e.domain == Domain::VideoManagerMenu;
  }));
  h.pump(600);
  EXPECT_GT(h.frames(), 0);
  EXPECT_EQ(h.width(), 720);
  EXPECT_EQ(h.height(), 576);
  EXPECT_EQ(h.nav()->buttonCount(), 2);
  EXPECT_EQ(h.nav()->location().domain, Domain::VideoManagerMenu);
}

TEST(DvdPlayback, ButtonsAreSelectedAndActivatedByPosition) {
  DvdHarness h(discA());
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::DomainChange; }));
  h.pump(300);
  // No button lies under (360, 50), so selection there is refused and leaves the current button as
  // it is.
  EXPECT_FALSE(h.nav()->selectAtPosition(360, 50)) << "no button there";
  ASSERT_TRUE(h.nav()->selectAtPosition(500, 250));
  EXPECT_EQ(h.nav()->currentButton(), 2);
  // Activating the button at (150, 250) starts title 1, which the next wait confirms.
  ASSERT_TRUE(h.nav()->activateAtPosition(150, 250));
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::TitleChange; }));
  EXPECT_EQ(h.events().back().title, 1);
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return isChapter(e, 1, 1); }));
}

TEST(DvdPlayback, ThePointerAndKeysOfTheVideoWindowWorkTheMenu) {
  DvdHarness h(discA());
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::DomainChange; }));
  h.pump(300);
  // A pointer move from the video window selects the button under it, just as selectAtPosition
  // does.
  ASSERT_TRUE(h.sendNavigation(
      gst_navigation_event_new_mouse_move(500, 250, GST_NAVIGATION_MODIFIER_NONE)));
  h.pump(200);
  EXPECT_EQ(h.nav()->currentButton(), 2);
  // The fixture's highlight draws the selected button's frame red on the navy menu.
  EXPECT_TRUE(highlighted(h.pixel(423, 250)));
  EXPECT_FALSE(highlighted(h.pixel(103, 250)));
  // Left moves the selection from button 2 to button 1, and the red frame moves with it.
  ASSERT_TRUE(
      h.sendNavigation(gst_navigation_event_new_key_press("Left", GST_NAVIGATION_MODIFIER_NONE)));
  h.pump(200);
  EXPECT_EQ(h.nav()->currentButton(), 1);
  EXPECT_TRUE(highlighted(h.pixel(103, 250)));
  EXPECT_FALSE(highlighted(h.pixel(423, 250)));
  // F7 is not a menu key, so sendNavigation reports that the event was not handled.
  EXPECT_FALSE(
      h.sendNavigation(gst_navigation_event_new_key_press("F7", GST_NAVIGATION_MODIFIER_NONE)));
  ASSERT_TRUE(
      h.sendNavigation(gst_navigation_event_new_key_press("Return", GST_NAVIGATION_MODIFIER_NONE)));
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::TitleChange; }));
  EXPECT_EQ(h.events().back().title, 1);
}

TEST(DvdPlayback, EventsFollowTheTitleInOrderAndTimesRestartAfterASeamlessTitleChange) {
  DvdHarness h(discA());
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.nav()->playTitle(1));
  // Title 1 runs into title 2 by its post command; title 2 ends the disc.
  h.waitFor(
      [](const DvdEvent& e) {
        // The wait's result is not checked here; if the stop never comes, the trace comparison
        // below shows what happened instead.
        return e.type == EventType::DomainChange && e.domain == Domain::Stop;
      },
      15000);

  // Reduces events to tokens: T and the title, C and the chapter, whole seconds of each
  // CurrentTime, and "stop". Other domain changes and event types are left out.
  std::vector<std::string> trace;
  for (const DvdEvent& e : h.events()) {
    switch (e.type) {
      case EventType::TitleChange: trace.push_back("T" + std::to_string(e.title)); break;
      case EventType::ChapterStart: trace.push_back("C" + std::to_string(e.chapter)); break;
      case EventType::CurrentTime: trace.push_back(std::to_string(secondsOf(e))); break;
      case EventType::DomainChange:
        if (e.domain == Domain::Stop) trace.push_back("stop");
        break;
      default: break;
    }
  }
  // Title 1 has four chapters of two seconds each (0 to 7) and title 2 has three (0 to 5). Title
  // seconds restart at 0 after the change.
  const std::vector<std::string> expected = {"T1", "C1", "0",  "1", "C2", "2",  "3",  "C3",
                                             "4",  "5",  "C4", "6", "7",  "T2", "C1", "0",
                                             "1",  "C2", "2",  "3", "C3", "4",  "5",  "stop"};
  EXPECT_EQ(trace, expected) << h.errorText();

  // Each event carries the running time its position is shown at: one title after the
  // other, fourteen seconds of pictures.
  std::vector<std::uint64_t> times;
  for (const DvdEvent& e : h.events())
    if (e.type == EventType::CurrentTime) times.push_back(e.runningTime);
  ASSERT_FALSE(times.empty());
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
  const std::uint64_t first = times.front(), last = times.back();
  // The first time event is at second 0 of title 1 and the last at second 5 of title 2: 8 + 5 = 13
  // s apart in running time, within 0.6 s.
  EXPECT_NEAR((last - first) / 1e9, 13.0, 0.6);
}

TEST(DvdPlayback, ATitleCanBePlayedAgainAfterTheStop) {
  // Disc B plays through to Stop on its own; the test then asks for a title after that stop.
  DvdHarness h(discB());
  ASSERT_TRUE(h.play());
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) {
    return e.type == EventType::DomainChange && e.domain == Domain::Stop;
  }));
  ASSERT_TRUE(h.nav()->playTitle(1));
  EXPECT_TRUE(h.waitFor([](const DvdEvent& e) { return e.type == EventType::TitleChange; }));
  EXPECT_TRUE(h.waitFor([](const DvdEvent& e) { return isChapter(e, 1, 1); }));
}

TEST(DvdGraph, ThePipelineOutlivesItsBuilder) {
  ensureGst();
  GstElement* pipeline = gst_pipeline_new("outlives");
  {
    DvdGraphBuilder builder;
    ASSERT_EQ(
        builder.renderVolume(GST_BIN(pipeline), discA() + "/VIDEO_TS", 1, nullptr, nullptr).code,
        RenderCode::Rendered);
  }
  // The demuxer's pads appear only now, long after the builder is gone.
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline));
  // Waits up to five seconds for prerolling to finish or for an error; ASYNC_DONE means the
  // demuxer's late pads were linked without the builder.
  GstMessage* msg = gst_bus_timed_pop_filtered(
      bus, 5 * GST_SECOND, GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(GST_MESSAGE_TYPE(msg), GST_MESSAGE_ASYNC_DONE);
  gst_message_unref(msg);
  gst_object_unref(bus);
  // The pipeline is brought to NULL before its last reference is dropped, as GStreamer needs
  // before an element is freed.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
}

TEST(DvdPlayback, TotalTitleTimeAndChapterCounts) {
  DvdHarness h(discA());
  ASSERT_TRUE(h.play());
  INavigator* nav = h.nav();
  EXPECT_EQ(nav->titleCount(), 2);
  EXPECT_EQ(nav->chapterCount(1), 4);
  EXPECT_EQ(nav->chapterCount(2), 3);
  // Titles outside 1 to titleCount, including 0, give a chapter count of 0 rather than an error.
  EXPECT_EQ(nav->chapterCount(3), 0);
  EXPECT_EQ(nav->chapterCount(0), 0);
  // Frames are left out, so only whole seconds are compared.
  const auto seconds = [](const TimeCode& t) { return t.hours * 3600 + t.minutes * 60 + t.seconds; };
  // Each title answers its own length (the navigator keeps what it read from the disc).
  ASSERT_TRUE(nav->playTitle(1));
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return isChapter(e, 1, 1); }));
  TimeCode first;
  ASSERT_TRUE(nav->totalTitleTime(&first));
  EXPECT_EQ(seconds(first), 8);
  ASSERT_TRUE(nav->playTitle(2));
  ASSERT_TRUE(h.waitFor([](const DvdEvent& e) { return isChapter(e, 2, 1); }));
  TimeCode total;
  ASSERT_TRUE(nav->totalTitleTime(&total));
  EXPECT_EQ(seconds(total), 6);
  const VideoAttributes video = nav->videoAttributes();
  EXPECT_EQ(video.aspectX, 4);
  EXPECT_EQ(video.aspectY, 3);
}

// What gst-inspect and gst-launch go by: each property's type, flags and blurb. The region is
// checked when streaming starts, so it may still change in READY; the device is opened on the
// way to READY.
TEST(DvdSource, PropertiesDeclareTheirTypeFlagsAndBlurb) {
  ensureGst();
  // Each property is expected to carry G_PARAM_STATIC_STRINGS alongside its read and write flags.
  constexpr int kStatic = G_PARAM_STATIC_STRINGS;
  kv::test::expectPropertyShapes(
      "kvdvdsrc",
      {
          {"device", G_TYPE_STRING, G_PARAM_READWRITE | kStatic},
          {"region", G_TYPE_UINT, G_PARAM_READWRITE | kStatic | GST_PARAM_MUTABLE_READY},
          {"navigator", G_TYPE_POINTER, G_PARAM_READABLE | kStatic},
      });
}

}  // namespace
}  // namespace kv::dvd::test
