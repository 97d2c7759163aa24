// The video window painting real frames from a real frame sink: the picture lands where the
// display aspect puts it, in the right colours, whether it is converted straight into the
// window's backing store (what the screen shows) or into a picture first (a grab).
#include "app/VideoView.h"

#include "app/PictureConverter.h"

#include "SolidFrames.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include "support/GuiTest.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace kv::app {
namespace {

using playback::test::playSolidColour;

bool isPictureColour(QRgb c) {
  // Through YUV and back: within a few steps of R 0x20 G 0x40 B 0xc0.
  return std::abs(qRed(c) - 0x20) <= 4 && std::abs(qGreen(c) - 0x40) <= 4 &&
         std::abs(qBlue(c) - 0xc0) <= 4;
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
  QSize window;                       // empty: the size the window takes from the picture
  QRect picture;                      // where the picture must show
  const char* colorimetry = nullptr;  // the caps' default for the size when not given
};

TEST(VideoViewTest, PaintsFramesAtTheirDisplayAspect) {
  kv::test::guiApp();
  const PaintCase cases[] = {
      {"YUY2 from the effect filter, square pixels, unscaled",
       "YUY2",
       {320, 240},
       1,
       1,
       {},
       {0, 0, 320, 240}},
      {"BGRx, odd width", "BGRx", {321, 123}, 1, 1, {}, {0, 0, 321, 123}},
      {"PAL 4:3 pixels widened to their display size",
       "YUY2",
       {360, 288},
       16,
       15,
       {},
       {0, 0, 384, 288}},
      {"window wider than the picture: black bars beside it",
       "YUY2",
       {320, 240},
       1,
       1,
       {480, 240},
       {80, 0, 320, 240}},
      {"SD picture enlarged", "YUY2", {320, 240}, 1, 1, {640, 480}, {0, 0, 640, 480}},
      {"HD picture (BT.709 colours) shrunk, bars above and below",
       "YUY2",
       {1280, 720},
       1,
       1,
       {400, 300},
       {0, 37, 400, 225}},
      {"BT.709 picture enlarged, bars beside it",
       "YUY2",
       {320, 180},
       1,
       1,
       {800, 360},
       {80, 0, 640, 360},
       "bt709"},
      {"BGRx shrunk", "BGRx", {640, 480}, 1, 1, {320, 240}, {0, 0, 320, 240}},
      {"DVD picture shrunk into the main window, bars beside it",
       "YUY2",
       {720, 576},
       1,
       1,
       {400, 288},
       {20, 0, 360, 288}},
      {"HD picture in SD colours",
       "YUY2",
       {1280, 720},
       1,
       1,
       {640, 360},
       {0, 0, 640, 360},
       "bt601"},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    playback::FrameStore store;
    VideoView view(store);
    view.show();
    playSolidColour(store, c.format, c.frame.width(), c.frame.height(), c.parN, c.parD, 3,
                    c.colorimetry);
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

// A YUY2 picture, grey, light in its upper half and dark in its lower, in BT.601's video range.
struct TwoGreys {
  GstBuffer* buffer = nullptr;
  GstVideoFrame frame{};
  TwoGreys(int width, int height) {
    GstVideoInfo info;
    gst_video_info_set_format(&info, GST_VIDEO_FORMAT_YUY2, guint(width), guint(height));
    info.colorimetry.matrix = GST_VIDEO_COLOR_MATRIX_BT601;
    buffer = gst_buffer_new_allocate(nullptr, info.size, nullptr);
    gst_video_frame_map(&frame, &info, buffer, GST_MAP_WRITE);
    auto* bytes = static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; x += 2) {
        std::uint8_t* pair = bytes + y * stride + x * 2;
        pair[0] = pair[2] = y < height / 2 ? 200 : 40;  // luma of both pixels
        pair[1] = pair[3] = 128;                        // no colour
      }
  }
  ~TwoGreys() {
    gst_video_frame_unmap(&frame);
    gst_buffer_unref(buffer);
  }
};

// The rows of the picture land on the window's rows in order, whatever the scale: the upper
// light half stays on top, the dark one below, and the edge between them in the middle.
TEST(VideoViewTest, ConverterKeepsRowsInPlace) {
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  const QSize sizes[][2] = {{{720, 576}, {360, 288}},   // a DVD shrunk
                            {{720, 576}, {720, 576}},   // as it is
                            {{360, 288}, {720, 576}}};  // enlarged
  for (const auto& [picture, window] : sizes) {
    SCOPED_TRACE(QStringLiteral("%1x%2 into %3x%4")
                     .arg(picture.width())
                     .arg(picture.height())
                     .arg(window.width())
                     .arg(window.height())
                     .toStdString());
    TwoGreys source(picture.width(), picture.height());
    QImage shown(window, QImage::Format_RGB32);
    PictureConverter converter;
    ASSERT_TRUE(converter.convert(source.frame, shown.bits(), int(shown.bytesPerLine()),
                                  window.width(), window.height()));
    const int light = qGray(shown.pixel(window.width() / 2, 2));
    const int dark = qGray(shown.pixel(window.width() / 2, window.height() - 3));
    EXPECT_NEAR(light, (200 - 16) * 255 / 219, 4);
    EXPECT_NEAR(dark, (40 - 16) * 255 / 219, 4);
    for (int x : {0, window.width() / 2, window.width() - 1}) {
      EXPECT_EQ(qGray(shown.pixel(x, window.height() / 2 - 2)), light);
      EXPECT_EQ(qGray(shown.pixel(x, window.height() / 2 + 1)), dark);
    }
  }
}

TEST(VideoViewTest, NoFrameYetPaintsBlack) {
  kv::test::guiApp();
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
