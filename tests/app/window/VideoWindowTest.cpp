// The picture in the player's window: each aspect mode and the user's ratio place it where the
// aspect rules say, the offsets and the digital zoom move it, a preset changes its colours the
// way videobalance's controls do, and the flip turns it upside down. Read back from what the
// video window paints, on a 4 : 3 picture that is red above and blue below. A sound without a
// picture is shown as a waveform or a spectrum.
#include "MediaFixtures.h"
#include "WindowFixture.h"

#include "app/VideoView.h"
#include "app/window/SidePanel.h"
#include "media/widgets/DialogHost.h"
#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cmath>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kv::app {
namespace {

using namespace kv::playback;
using test::waitFor;
namespace keys = kv::settings::keys::video_effects;

// The rows and columns the picture covers along the window's middle lines.
struct Painted {
  int top = -1, bottom = -1, left = -1, right = -1;
  QRgb upper = 0, lower = 0;  // the picture's colour a quarter and three quarters down
};

bool isPicture(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) > 60; }

// The EWMH window type an X11 window carries, by its atom's name.
QByteArray x11WindowType(WId window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return {};
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  if (XGetWindowProperty(display, Window(window), property, 0, 1, False, XA_ATOM, &type, &format,
                         &count, &after, &data) != Success ||
      !data || count == 0)
    return {};
  char* name = XGetAtomName(display, *reinterpret_cast<Atom*>(data));
  const QByteArray result(name);
  XFree(name);
  XFree(data);
  return result;
}

class VideoWindows : public test::WindowsFixture {
 protected:
  void SetUp() override {
    settings::write(keys::AspectMode, 0);
    settings::write(keys::PresetID, 0);
    settings::write(keys::AspectUserW, 16.0);
    settings::write(keys::AspectUserH, 9.0);
    start({playback::test::mediaFixture(QStringLiteral("halves.mkv"))});
    form1->resize(800, 600);
    video = form1->findChild<VideoView*>(QStringLiteral("DSVideoWindowEx1"));
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(waitFor([this] { return core->graph().frames().last() != nullptr; }));
  }
  Painted painted() {
    const QImage image = video->grab().toImage();
    Painted p;
    const int cx = image.width() / 2, cy = image.height() / 2;
    for (int y = 0; y < image.height(); ++y)
      if (isPicture(image.pixel(cx, y))) {
        if (p.top < 0) p.top = y;
        p.bottom = y;
      }
    for (int x = 0; x < image.width(); ++x)
      if (isPicture(image.pixel(x, cy))) {
        if (p.left < 0) p.left = x;
        p.right = x;
      }
    if (p.top >= 0) {
      p.upper = image.pixel(cx, p.top + (p.bottom - p.top) / 4);
      p.lower = image.pixel(cx, p.top + (p.bottom - p.top) * 3 / 4);
    }
    return p;
  }
  // The picture's rows by the aspect rules: the window's width, height = width / ratio, centred.
  std::pair<int, int> expectedRows(double ratio) const {
    const int w = video->width(), h = video->height();
    const int height = int(std::nearbyint(w / ratio));
    const int top = (h - height) / 2;
    return {std::max(top, 0), std::min(top + height, h) - 1};
  }
  bool rowsAre(std::pair<int, int> rows) {
    return waitFor(
        [&] {
          const Painted p = painted();
          return std::abs(p.top - rows.first) <= 1 && std::abs(p.bottom - rows.second) <= 1;
        },
        5000);
  }
  VideoView* video = nullptr;
};

TEST_F(VideoWindows, AspectModesZoomAndOffsetsPlaceThePicture) {
  // Automatic: the picture's own 4 : 3.
  EXPECT_TRUE(rowsAre(expectedRows(4.0 / 3.0))) << painted().top << " " << painted().bottom;
  const struct {
    const char* item;
    double ratio;
  } modes[] = {{"AR3", 16.0 / 9.0}, {"AR4", 1.85}, {"AR5", 2.35}, {"AR2", 4.0 / 3.0}};
  for (const auto& m : modes) {
    item(m.item)->trigger();
    EXPECT_TRUE(rowsAre(expectedRows(m.ratio))) << m.item << ": " << painted().top;
    EXPECT_TRUE(item(m.item)->isChecked());
    EXPECT_EQ(painted().left, 0);
    EXPECT_EQ(painted().right, video->width() - 1);
  }
  // The user's ratio from page A: 20 : 1.
  QTimer::singleShot(300, form1.get(), [this] {
    auto& host = form1->dialogHost();
    host.findChild<QDoubleSpinBox*>(QStringLiteral("AspectUserW"))->setValue(20.0);
    host.findChild<QDoubleSpinBox*>(QStringLiteral("AspectUserH"))->setValue(1.0);
    host.findChild<QPushButton*>(QStringLiteral("spSkinButton1"))->click();
  });
  item("AR6")->trigger();
  EXPECT_TRUE(rowsAre(expectedRows(20.0))) << painted().top;
  EXPECT_EQ(settings::read(keys::AspectMode), 5);

  // Three moves right, one down: the picture follows; centre puts it back.
  item("AR3")->trigger();
  for (int i = 0; i < 3; ++i) item("VideoWindow_9")->trigger();
  item("VideoWindow_11")->trigger();
  const auto rows = expectedRows(16.0 / 9.0);
  EXPECT_TRUE(waitFor([&] { return painted().left == 30; }, 5000)) << painted().left;
  EXPECT_TRUE(rowsAre({rows.first + 10, rows.second + 10}));
  item("VideoWindow_12")->trigger();
  EXPECT_TRUE(rowsAre(rows));
  EXPECT_EQ(painted().left, 0);

  // Ten-fold zoom doubles the picture about the window's centre; the menu marks "10 X".
  item("Zoom10X1")->trigger();
  const int h = video->height(), height = rows.second - rows.first + 1;
  EXPECT_TRUE(rowsAre({std::max(0, h / 2 - height), std::min(h, h / 2 + height) - 1}))
      << painted().top << " " << painted().bottom;
  EXPECT_TRUE(item("Zoom10X1")->isChecked());
  EXPECT_EQ(form1->findChild<QSlider*>(QStringLiteral("VideoTrackBar5"))->value(), 99);
  item("ZoomDown")->trigger();
  EXPECT_TRUE(item("Zoom9X1")->isChecked());
  item("DigitalZoomOff1")->trigger();
  EXPECT_TRUE(rowsAre(rows));
}

TEST_F(VideoWindows, PresetsChangeTheColoursAndFlipTurnsThePicture) {
  const Painted before = painted();
  ASSERT_GT(qRed(before.upper), 150);
  ASSERT_LT(qBlue(before.upper), 90);
  ASSERT_GT(qBlue(before.lower), 150);

  // "Black White": no saturation, so red turns grey.
  item("VideoPreset_6")->trigger();
  EXPECT_TRUE(waitFor(
      [&] {
        const QRgb p = painted().upper;
        return std::abs(qRed(p) - qBlue(p)) < 16 && std::abs(qRed(p) - qGreen(p)) < 16;
      },
      5000))
      << std::hex << painted().upper;
  EXPECT_TRUE(item("VideoPreset_6")->isChecked());
  EXPECT_EQ(settings::read(keys::PresetID), 5);
  EXPECT_EQ(form1->findChild<QSlider*>(QStringLiteral("VideoTrackBar3"))->value(), 0);
  EXPECT_EQ(core->state().osdText, QStringLiteral("Saturation: 00 %"));

  // "Bright" over "Default" makes the blue half brighter than before.
  item("VideoPreset_1")->trigger();
  ASSERT_TRUE(waitFor([&] { return qRed(painted().upper) > 150; }, 5000));
  const int blueBefore = qRed(painted().lower) + qGreen(painted().lower) + qBlue(painted().lower);
  item("VideoPreset_4")->trigger();
  EXPECT_TRUE(waitFor(
      [&] {
        const QRgb p = painted().lower;
        return qRed(p) + qGreen(p) + qBlue(p) > blueBefore + 60;
      },
      5000));
  item("VideoPreset_1")->trigger();

  // Flip: blue above, red below; the normal display turns it back.
  item("VideoWindow_6")->trigger();
  EXPECT_TRUE(
      waitFor([&] { return qBlue(painted().upper) > 150 && qRed(painted().lower) > 150; }, 5000));
  EXPECT_EQ(core->state().osdText, QStringLiteral("Screen Flip"));
  EXPECT_TRUE(item("VideoWindow_6")->isChecked());
  item("VideoWindow_4")->trigger();
  EXPECT_TRUE(waitFor([&] { return qRed(painted().upper) > 150; }, 5000));
  EXPECT_EQ(core->state().osdText, QStringLiteral("Screen Normal"));
}

// The video window menu's options: the cursor hides once the pointer rests over the playing
// picture (a second after the option is switched on) and the narrow side panel goes with it;
// a move brings both back.
TEST_F(VideoWindows, TheCursorAndThePanelHideWhileThePointerRests) {
  settings::write(settings::keys::normal_set::AutoHidePanel, true);
  const bool wasOn = settings::read(settings::keys::normal_set::AutoHideCursor);
  if (wasOn) item("VideoWindow_2")->trigger();  // off, then on: the one-second rest
  EXPECT_FALSE(item("VideoWindow_2")->isChecked());
  EXPECT_FALSE(item("VideoWindow_3")->isEnabled());
  item("VideoWindow_2")->trigger();
  EXPECT_TRUE(item("VideoWindow_2")->isChecked());
  EXPECT_TRUE(item("VideoWindow_3")->isEnabled());
  EXPECT_TRUE(settings::read(settings::keys::normal_set::AutoHideCursor));

  auto* panel = form1->findChild<SidePanel*>(QStringLiteral("RzSizePanel1"));
  ASSERT_NE(panel, nullptr);
  panel->setCollapsed(true);  // as its hot spot does: a narrow panel goes with the cursor
  ASSERT_TRUE(panel->isVisible());
  const QPoint at = video->rect().center();
  QMouseEvent move(QEvent::MouseMove, at, video->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(video, &move);
  QElapsedTimer rest;
  rest.start();
  ASSERT_TRUE(waitFor([this] { return video->cursor().shape() == Qt::BlankCursor; }, 4000));
  EXPECT_GE(rest.elapsed(), 900);
  EXPECT_FALSE(panel->isVisible());
  QApplication::sendEvent(video, &move);
  EXPECT_NE(video->cursor().shape(), Qt::BlankCursor);
  EXPECT_TRUE(panel->isVisible());
  // The pointer leaving the picture before its rest hides nothing.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(video, &leave);
  waitFor([] { return false; }, 1300);  // longer than the rest
  EXPECT_NE(video->cursor().shape(), Qt::BlankCursor);
}

// Desktop playback under X11: the picture moves to a window of the desktop type and the main
// window steps aside; the normal display brings it back. Runs under Xvfb (its own ctest entry).
TEST_F(VideoWindows, DesktopPlaybackUsesADesktopTypeWindow) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X11";
  item("VideoWindow_5")->trigger();
  QWidget* desktop = nullptr;
  ASSERT_TRUE(waitFor([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("DesktopVideo") && w->isVisible()) desktop = w;
    return desktop != nullptr;
  }));
  EXPECT_FALSE(form1->isVisible());
  EXPECT_TRUE(item("VideoWindow_5")->isChecked());
  EXPECT_EQ(x11WindowType(desktop->winId()), QByteArray("_NET_WM_WINDOW_TYPE_DESKTOP"));
  auto* view = static_cast<VideoView*>(desktop);
  EXPECT_TRUE(waitFor([view] {
    const QImage image = view->grab().toImage();
    return qRed(image.pixel(image.width() / 2, image.height() / 3)) > 150;
  }));
  item("VideoWindow_4")->trigger();
  EXPECT_TRUE(form1->isVisible());
  EXPECT_TRUE(waitFor([] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("DesktopVideo") && w->isVisible()) return false;
    return true;
  }));
}

// A source without a picture: the waveform or the spectrum moves on the video window with the
// file's name drifting across, and goes when playback stops.
class VisualWindows : public test::WindowsFixture, public ::testing::WithParamInterface<int> {};

TEST_P(VisualWindows, ASoundIsShownMoving) {
  settings::write(settings::keys::audio_effects::VisID, GetParam());
  start({playback::test::mediaFixture(QStringLiteral("tone.mp3"))});
  auto* video = form1->findChild<VideoView*>(QStringLiteral("DSVideoWindowEx1"));
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(waitFor([video] { return !video->idlePicture().isNull(); }, 10000));
  const QImage first = video->idlePicture().copy();
  ASSERT_TRUE(waitFor([&] { return video->idlePicture() != first; }, 5000));
  const QImage later = video->idlePicture();
  EXPECT_EQ(later.size(), video->size());
  int orange = 0, green = 0;
  for (int y = 0; y < later.height(); ++y)
    for (int x = 0; x < later.width(); ++x) {
      const QRgb p = later.pixel(x, y);
      if (qRed(p) == 0xFF && qGreen(p) == 0x80 && qBlue(p) == 0) ++orange;  // the rings
      if (qRed(p) > 0x90 && qGreen(p) > 0xC0 && qBlue(p) < 0x70) ++green;   // the title
    }
  EXPECT_GT(orange, 50);
  EXPECT_GT(green, 20);
  EXPECT_FALSE(core->state().hasVideo);
  item("Stop1")->trigger();
  EXPECT_TRUE(waitFor([video] { return video->idlePicture().isNull(); }));
  settings::write(settings::keys::audio_effects::VisID, 1);
}

INSTANTIATE_TEST_SUITE_P(WaveformAndSpectrum, VisualWindows, ::testing::Values(1, 3));

}  // namespace
}  // namespace kv::app
