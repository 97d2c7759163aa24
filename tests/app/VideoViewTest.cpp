// The video window painting real frames from a real frame sink: the picture lands where the
// display aspect puts it, in the right colours, whether it is converted straight into the
// window's backing store (what the screen shows) or into a picture first (a grab).
#include "app/VideoView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>
#include <utility>

namespace kv::app {
namespace {

QApplication& app() {
  static int argc = 1;
  static char name[] = "videoview";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QApplication(argc, argv);
  return *instance;
}

// Plays three pictures of one colour (ARGB 0xff2040c0) in `format` into `store`'s frame sink.
void playSolidColour(playback::FrameStore& store, const char* format, int width, int height, int parN, int parD) {
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  ASSERT_EQ(setenv("KORVANEDVD_SINK_SYNC", "0", 1), 0);
  GstElement* pipe = gst_pipeline_new(nullptr);
  GstElement* src = gst_element_factory_make("videotestsrc", nullptr);
  GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
  GstElement* sink = playback::makeVideoSink(store);
  ASSERT_TRUE(pipe && src && filter && sink);
  gst_util_set_object_arg(G_OBJECT(src), "pattern", "solid-color");
  g_object_set(src, "foreground-color", 0xff2040c0u, "num-buffers", 3, nullptr);
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, format, "width", G_TYPE_INT, width,
                                      "height", G_TYPE_INT, height, "pixel-aspect-ratio", GST_TYPE_FRACTION, parN,
                                      parD, "framerate", GST_TYPE_FRACTION, 25, 1, nullptr);
  g_object_set(filter, "caps", caps, nullptr);
  gst_caps_unref(caps);
  gst_bin_add_many(GST_BIN(pipe), src, filter, sink, nullptr);
  ASSERT_TRUE(gst_element_link_many(src, filter, sink, nullptr));
  gst_element_set_state(pipe, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipe);
  GstMessage* end = gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND,
                                               static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  EXPECT_TRUE(end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS);
  if (end) gst_message_unref(end);
  gst_object_unref(bus);
  gst_element_set_state(pipe, GST_STATE_NULL);
  gst_object_unref(pipe);
}

bool isPictureColour(QRgb c) {
  // Through YUV and back: within a few steps of R 0x20 G 0x40 B 0xc0.
  return std::abs(qRed(c) - 0x20) <= 4 && std::abs(qGreen(c) - 0x40) <= 4 && std::abs(qBlue(c) - 0xc0) <= 4;
}

// Counts pixels inside `picture` that are not the picture colour and outside it that are not black.
std::pair<int, int> wrongPixels(const QImage& shown, const QRect& picture) {
  int inside = 0, outside = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb c = shown.pixel(x, y);
      if (picture.contains(x, y))
        inside += !isPictureColour(c);
      else
        outside += (qRed(c) | qGreen(c) | qBlue(c)) != 0;
    }
  return {inside, outside};
}

struct PaintCase {
  const char* name;
  const char* format;
  QSize frame;
  int parN, parD;
  QSize window;   // empty: the size the window takes from the picture
  QRect picture;  // where the picture must show
};

TEST(VideoViewTest, PaintsFramesAtTheirDisplayAspect) {
  app();
  const PaintCase cases[] = {
      {"YUY2 from the effect filter, square pixels, unscaled", "YUY2", {320, 240}, 1, 1, {}, {0, 0, 320, 240}},
      {"BGRx, odd width", "BGRx", {321, 123}, 1, 1, {}, {0, 0, 321, 123}},
      {"PAL 4:3 pixels widened to their display size", "YUY2", {360, 288}, 16, 15, {}, {0, 0, 384, 288}},
      {"window wider than the picture: black bars beside it", "YUY2", {320, 240}, 1, 1, {480, 240}, {80, 0, 320, 240}},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    playback::FrameStore store;
    VideoView view(store);
    view.show();
    playSolidColour(store, c.format, c.frame.width(), c.frame.height(), c.parN, c.parD);
    view.frameArrived();
    if (!c.window.isEmpty()) view.resize(c.window);
    QApplication::processEvents();
    view.repaint();
    QApplication::processEvents();
    ASSERT_EQ(view.size(), c.window.isEmpty() ? c.picture.size() : c.window);

    // What the window shows: its backing store, painted by the direct path.
    const QImage shown = view.screen()->grabWindow(view.winId()).toImage();
    ASSERT_EQ(shown.size(), view.size());
    const auto [insideOnScreen, outsideOnScreen] = wrongPixels(shown, c.picture);
    EXPECT_EQ(insideOnScreen, 0);
    EXPECT_EQ(outsideOnScreen, 0);
    EXPECT_EQ(qAlpha(shown.pixel(c.picture.center())), 255);

    // A grab paints into a pixmap instead: the converted-picture path, same result.
    const QImage grabbed = view.grab().toImage();
    const auto [insideGrabbed, outsideGrabbed] = wrongPixels(grabbed, c.picture);
    EXPECT_EQ(insideGrabbed, 0);
    EXPECT_EQ(outsideGrabbed, 0);
  }
}

TEST(VideoViewTest, NoFrameYetPaintsBlack) {
  app();
  playback::FrameStore store;
  VideoView view(store);
  view.resize(64, 48);
  view.show();
  QApplication::processEvents();
  view.repaint();
  EXPECT_EQ(wrongPixels(view.grab().toImage(), {}).second, 0);
}

}  // namespace
}  // namespace kv::app
