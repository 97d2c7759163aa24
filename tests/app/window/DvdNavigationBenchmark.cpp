// How long a DVD takes to answer navigation in the player's windows, on the generated discA:
//   MenuClickToTitle: a click on the title menu's first button (its still showing) until the
//   first picture of title 1 reaches the video window (the window's frameArrived, which
//   repaints);
//   NextChapterToPicture: the next-chapter command until the first picture of the next chapter.
// Real sinks that follow the clock, the program's windows; run it under X as users do:
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
//     build/tests/app/window/kv_bench_app_dvd_navigation
// It plays in a private XDG sandbox, so the user's settings stay untouched.
#include "support/GuiTest.h"

#include "app/VideoGeometry.h"
#include "app/window/ControlPanel.h"
#include "app/window/MainWindow.h"
#include "core/PlayerCore.h"
#include "navigation/ChapterList.h"
#include "navigation/NavigationCommands.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace kv;

// The title menu is a navy picture (YUY2 or BGRx; its centre pixel).
bool showsMenu(const playback::VideoFrame& frame) {
  const GstVideoFrame& f = frame.mapped();
  const int x = frame.width / 2, y = frame.height / 2;
  const auto* row = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&f, 0)) +
                    y * GST_VIDEO_FRAME_PLANE_STRIDE(&f, 0);
  if (GST_VIDEO_FRAME_FORMAT(&f) == GST_VIDEO_FORMAT_YUY2) {
    const std::uint8_t* pair = row + (x / 2) * 4;
    return pair[0] < 45 && pair[1] > 170;  // dark, strongly blue
  }
  const std::uint8_t* bgr = row + x * 4;
  return bgr[0] > 100 && bgr[1] < 30 && bgr[2] < 30;
}

struct Player {
  std::unique_ptr<core::PlayerCore> core;
  std::unique_ptr<app::MainWindow> form1;
  std::unique_ptr<app::ControlPanel> form2;

  Player() {
    core = std::make_unique<core::PlayerCore>();
    form1 = std::make_unique<app::MainWindow>(*core);
    form1->prepare();
    form2 = std::make_unique<app::ControlPanel>();
    form1->start(*form2, {QStringLiteral(KV_DVD_MEDIA_DIR "/discA/VIDEO_TS/VIDEO_TS.IFO")});
    form1->show();
    form2->show();
  }
  ~Player() { form1->shutDown(); }

  std::shared_ptr<const playback::VideoFrame> frame() const {
    return core->graph().frames().last();
  }
  bool onMenu() const {
    const auto f = frame();
    return f && showsMenu(*f) && core->graph().dvdNavigator() &&
           core->graph().dvdNavigator()->buttonCount() == 2;
  }
  // Releases the pointer over the first button (x 100-300, y 200-300 of the disc's picture).
  void clickFirstButton() {
    app::VideoView* video = form1->videoArea().video();
    const auto f = frame();
    const QSize size(f->width, f->height);
    const QRect target =
        app::fittedVideoRect(size, f->parNumerator, f->parDenominator, video->size());
    const QPointF at(target.x() + 200.5 * target.width() / size.width(),
                     target.y() + 250.5 * target.height() / size.height());
    QMouseEvent move(QEvent::MouseMove, at, video->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(video, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, at, video->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(video, &release);
  }
};

Player& player() {
  static Player* p = [] {
    auto* made = new Player;
    kv::test::waitFor([made] { return made->onMenu(); }, 20000);
    return made;
  }();
  return *p;
}

void MenuClickToTitle(benchmark::State& state) {
  Player& p = player();
  for (auto _ : state) {
    if (!kv::test::waitFor([&p] { return p.onMenu(); }, 10000)) {
      state.SkipWithError("the title menu did not show");
      return;
    }
    kv::test::waitFor([] { return false; }, 1500);  // the menu's still shows
    // The title's pictures are the first with another time than the still's (a new highlight
    // draws the still again).
    const std::int64_t stillTime = p.frame()->timestampNs;
    QElapsedTimer clock;
    double ms = -1;
    QMetaObject::Connection c =
        QObject::connect(p.core.get(), &core::PlayerCore::frameArrived, [&] {
          if (const auto f = p.frame(); ms < 0 && f && f->timestampNs != stillTime)
            ms = double(clock.nsecsElapsed()) / 1e6;
        });
    clock.start();
    p.clickFirstButton();
    kv::test::waitFor([&ms] { return ms >= 0; }, 5000);
    QObject::disconnect(c);
    if (ms < 0) {
      state.SkipWithError("no picture of the title");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    p.core->commands().run(QStringLiteral("TitleMenu1"));
  }
}
BENCHMARK(MenuClickToTitle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void NextChapterToPicture(benchmark::State& state) {
  Player& p = player();
  if (p.onMenu()) p.clickFirstButton();
  for (auto _ : state) {
    p.core->commands().run(QLatin1String(navigation::kPartControl),
                           navigation::dvdPartArgument(1, 1));
    if (!kv::test::waitFor(
            [&p] { return p.core->state().chapter == 1 && p.core->state().inMainTitle; }, 5000)) {
      state.SkipWithError("chapter 1 did not play");
      return;
    }
    kv::test::waitFor([] { return false; }, 300);
    // Chapter 2 starts 2 s into the title: its first picture is the first a second or more
    // later in the title than the picture on show.
    const std::int64_t shown = p.frame()->timestampNs;
    QElapsedTimer clock;
    double ms = -1;
    QMetaObject::Connection c =
        QObject::connect(p.core.get(), &core::PlayerCore::frameArrived, [&] {
          if (const auto f = p.frame(); ms < 0 && f && f->timestampNs > shown + 1'000'000'000)
            ms = double(clock.nsecsElapsed()) / 1e6;
        });
    clock.start();
    p.core->commands().run(QStringLiteral("NextChapter1"));
    kv::test::waitFor([&ms] { return ms >= 0; }, 5000);
    QObject::disconnect(c);
    if (ms < 0) {
      state.SkipWithError("no picture of chapter 2");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
  }
}
BENCHMARK(NextChapterToPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  // A private sandbox: the player writes its settings and working folders there.
  QTemporaryDir sandbox;
  for (const char* variable :
       {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const QString folder = sandbox.path() + QLatin1Char('/') + QLatin1String(variable);
    QDir().mkpath(folder);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(variable, folder.toUtf8());
  }
  qputenv("KORVANEDVD_ROOT", KV_STAGE_DIR);
  if (!qEnvironmentVariableIsSet("KORVANEDVD_AUDIO_SINK"))
    qputenv("KORVANEDVD_AUDIO_SINK", "fakesink");
  qputenv("KORVANEDVD_NO_MESSAGE_BOXES", "1");
  kv::test::guiApp();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
