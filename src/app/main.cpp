// KorvaneDVD Orlith: program entry. One optional source argument; options for scripts start
// with "--" (see CommandLine.h). Without a source the start action runs; --demo plays the demo.
//
// Start-up order: single instance, audio output, the player core with our codecs (early, so the
// decoders can load on the warm-up thread meanwhile), the main window (skin, keys, message
// table; it refuses to go on without a usable video output), the on-screen fonts, the control
// panel with the main window's second stage, MPRIS on the session bus, then the event loop; the
// automatic play follows. A scripted run starts its source in the loop's first turn and shows the
// windows while the source's graph prerolls.
#include "app/CommandLine.h"
#include "app/PluginWarmup.h"
#include "app/RunReport.h"
#include "app/RunWatch.h"
#include "app/startup/AudioOutputCheck.h"
#include "app/startup/QuitSignals.h"
#include "app/startup/ScreenSaver.h"
#include "app/startup/SingleInstance.h"
#include "app/startup/UserFolders.h"
#include "app/startup/VideoOutputCheck.h"
#include "app/window/AppIcon.h"
#include "app/window/ControlPanel.h"
#include "app/window/MainWindow.h"
#include "core/PlayerCore.h"
#include "lang/CodePage.h"
#include "mpris/MprisService.h"
#include "platform/BuildConfig.h"
#include "platform/Folders.h"
#include "platform/LocalBytes.h"
#include "platform/ProcessClock.h"
#include "settings/SettingKeys.h"
#include "status/widgets/OsdFonts.h"

#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <thread>

namespace {

constexpr const char* kDemoClip = "demo/KorvaneDemo.mp4";
constexpr const char* kTitle = "KorvaneDVD Orlith";

// KORVANEDVD_STARTUP_TRACE=1 prints when each start-up stage is done (docs/PERFORMANCE.md).
void trace(const char* stage) {
  static const bool on = qEnvironmentVariableIsSet("KORVANEDVD_STARTUP_TRACE");
  if (on)
    QTextStream(stderr) << "start-up: " << stage << ' '
                        << kv::platform::millisecondsSinceProcessStart() << " ms\n";
}

// Loads what the window thread would load at run time on first use (Qt's image formats, the
// D-Bus library, iconv's modules for the language packs), so that it does not wait for the
// dynamic loader's lock while the plugin warm-up thread holds it. The session bus is connected
// on a thread of its own: its library loads as early, and the window thread goes on while the
// bus answers (some 10 ms).
std::jthread preloadRunTimeModules() {
  QImageReader::supportedImageFormats();
  kv::lang::keepShippedCodePagesLoaded();
  return std::jthread([] { QDBusConnection::sessionBus(); });
}

// Lets the windows just shown take their first expose and paint now: the window system answers
// a map with an expose within milliseconds (a window manager may take longer, and is not waited
// for long). User input waits for the event loop.
void letShownWindowsPaint(std::initializer_list<const QWidget*> windows) {
  auto exposed = [&windows] {
    for (const QWidget* w : windows)
      if (w->isVisible() && !(w->windowHandle() && w->windowHandle()->isExposed())) return false;
    return true;
  };
  constexpr int kLongestWaitMs = 250;
  QElapsedTimer waited;
  waited.start();
  while (!exposed() && waited.elapsed() < kLongestWaitMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
}

QString demoClip() {
  QString clip = kv::platform::findDataFile(QString::fromLatin1(kDemoClip));
  if (clip.isEmpty())
    clip =
        kv::platform::joinPath(kv::platform::shippedDataFolder(), QString::fromLatin1(kDemoClip));
  return clip;
}

}  // namespace

int main(int argc, char** argv) {
  trace("main");
  // GStreamer initialises and our codec folder is scanned beside the application's own set-up.
  kv::app::PluginWarmup warmup{QFile::encodeName(kv::platform::codecFolder()).toStdString()};
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KorvaneDVD"));
  QApplication::setApplicationDisplayName(QString::fromLatin1(kTitle));
  QApplication::setApplicationVersion(QStringLiteral(KV_VERSION));
  QApplication::setWindowIcon(kv::app::appIcon());
  kv::app::quitOnTerminationSignals(app);  // SIGTERM ends the run as closing the window does

  trace("application");
  QTextStream err(stderr);
  // The arguments as the system gave them: QApplication::arguments() would put U+FFFD in place
  // of the bytes of a file name that is not UTF-8, and that file could not be opened.
  QStringList commandLine;
  for (int i = 1; i < argc; ++i) commandLine << kv::platform::fromLocalBytes(argv[i]);
  const kv::app::CommandLine line = kv::app::parseCommandLine(commandLine);
  for (const QString& problem : line.problems) err << "korvanedvd: " << problem << '\n';
  if (!line.problems.isEmpty()) {
    err << "usage: korvanedvd [--play-and-exit] [--report=FILE] [--demo] "
           "[FILE | DVD folder .IFO | disc image | drive]\n";
    return 2;
  }
  for (const QString& ignored : line.ignoredArguments)
    err << "korvanedvd: only the first argument is played; ignored: " << ignored << '\n';

  // A second start restores the first and ends; scripted runs are never the one instance.
  kv::app::SingleInstance instance{QString::fromLatin1(kTitle)};
  if (!line.playAndExit && !instance.claim()) return 0;

  const std::jthread sessionBusConnect = preloadRunTimeModules();
  warmup.waitForGStreamer();  // before anything here uses it

  // Scripts that choose their own audio sink do not need an audio device. The sound server
  // answers while the windows are built; the answer is needed before they show.
  std::optional<kv::app::AudioOutputCheck> audioCheck;
  if (!qEnvironmentVariableIsSet("KORVANEDVD_AUDIO_SINK")) audioCheck.emplace();

  trace("instance checked, audio check started");
  kv::core::PlayerCore core;
  kv::app::RunWatch run(core);
  // Our codecs registered (the second stage would do it), then the decoders load on the warm-up
  // thread while the windows are built.
  core.startUp();
  // Threads start now or after the decoders have loaded: not while a library loads.
  core.audio().connectMixer();
  warmup.release();
  trace("codecs registered, warm-up released");

  kv::app::MainWindow mainWindow(core);
  trace("main window built");
  mainWindow.prepare();
  trace("first stage");
  if (audioCheck && audioCheck->count() == 0) {
    err << "korvanedvd: The system not Found audio card!\n";
    core.abandon();  // an immediate end: nothing saved
    if (!qEnvironmentVariableIsSet("KORVANEDVD_NO_MESSAGE_BOXES"))
      kv::app::showNoAudioWarning(nullptr);
    return 1;
  }
  if (const kv::Result<> usable = kv::app::videoOutputUsable(); !usable) {
    err << "korvanedvd: no usable video output: " << usable.error() << '\n';
    core.abandon();  // an immediate end: nothing saved
    if (!qEnvironmentVariableIsSet("KORVANEDVD_NO_MESSAGE_BOXES"))
      QMessageBox::information(nullptr, QString::fromLatin1(kTitle),
                               core.language().messages().text(8));
    return 1;
  }
  kv::status::registerOsdFonts();  // what the file holder did: the dot-matrix fonts
  trace("audio and video checks, fonts");

  kv::app::ControlPanel controlPanel;
  // Without a source the start action of the settings decides what plays (nothing, the last
  // file, a disc, the playlist, a favourite); --demo asks for the demo clip instead.
  QStringList arguments;
  if (!line.source.isEmpty())
    arguments << line.source;
  else if (line.playDemo)
    arguments << demoClip();
  run.setRunSource(arguments.value(0));
  mainWindow.start(controlPanel, arguments);
  // The screen saver stays off while the player runs when the settings say so.
  kv::app::ScreenSaver screenSaver;
  screenSaver.setInhibited(kv::settings::read(kv::settings::keys::start_set::NoScreenSaver));
  mainWindow.onScreenSaverOption = [&screenSaver](bool inhibit) {
    screenSaver.setInhibited(inhibit);
  };
  kv::app::makeUserMediaFolders();
  trace("second stage");
  QObject::connect(&instance, &kv::app::SingleInstance::restoreRequested, &mainWindow,
                   [&mainWindow] {
                     mainWindow.restoreFromTray();
                     mainWindow.showNormal();
                   });
  QObject::connect(&mainWindow, &kv::app::MainWindow::closed, &app, &QApplication::quit);
  // MPRIS 2 on the session bus (media keys, desktop widgets, playerctl), for the one instance
  // only (scripted runs never are); without a session bus the player runs on without it.
  kv::mpris::MprisService mpris(core, {.raise =
                                           [&mainWindow] {
                                             mainWindow.restoreFromTray();
                                             if (mainWindow.isMinimized()) mainWindow.showNormal();
                                             mainWindow.raise();
                                             mainWindow.activateWindow();
                                           },
                                       .quit = [&mainWindow] { mainWindow.close(); }});
  if (instance.isFirst()) mpris.start();
  auto showWindows = [&] {
    mainWindow.show();
    // Without its skin the panel has nothing to show.
    if (controlPanel.surface().isLoaded()) controlPanel.show();
    trace("windows shown");
  };
  if (!line.playAndExit) showWindows();

  if (line.playAndExit) {
    // Nobody answers questions in a scripted run: a DVD starts from its beginning.
    core.setPrompts(nullptr);
    QObject::connect(&run, &kv::app::RunWatch::sourceFinished, &app, &QApplication::quit);
    // Scripted runs start at once instead of after the window's 880 ms, and end when nothing
    // could be started.
    core.timers().setEnabled(kv::status::TimerEntry::AutoPlay, false);
    // Nobody reads a message at the end either, nor presses Stop twice: the stop that follows
    // the end, and its teardown, come at once.
    core.timers().setInterval(kv::status::TimerEntry::StopWithMessage, 0);
    core.timers().setInterval(kv::status::TimerEntry::DeferredStop, 0);
    // The source's graph is built first: the windows are shown and painted while it prerolls,
    // and its first picture follows them at once. Without a graph they show after the attempt.
    core.graph().setWorkWhilePrerolling([&] {
      showWindows();
      letShownWindowsPaint({&mainWindow, &controlPanel});
    });
    QTimer::singleShot(0, &mainWindow, [&] {
      core.openCommands().playAtStart(arguments);
      core.graph().setWorkWhilePrerolling({});
      if (!mainWindow.isVisible()) showWindows();
      QTimer::singleShot(0, &mainWindow, [&] {
        if (!run.started() && !core.openCommands().startPending())
          run.failStart(arguments.isEmpty()
                            ? QStringLiteral("nothing to play: the start action chose nothing")
                            : QStringLiteral("nothing to play: %1").arg(arguments.value(0)));
      });
    });
  }
  if (qEnvironmentVariableIsSet("KORVANEDVD_QUIT_AFTER_MS"))
    QTimer::singleShot(qEnvironmentVariableIntValue("KORVANEDVD_QUIT_AFTER_MS"), &mainWindow,
                       &QWidget::close);

  app.exec();
  trace("event loop ended");

  const kv::app::RunFacts facts = run.facts();
  mainWindow.shutDown();  // also when the loop ended without the window closing
  trace("shut down");
  int status = 0;
  if (!line.reportPath.isEmpty()) {
    if (const kv::Result<> written = kv::app::writeReport(facts, line.reportPath); !written) {
      err << "korvanedvd: cannot write the report " << line.reportPath << ": " << written.error()
          << '\n';
      status = 1;
    }
  }
  if (line.playAndExit && !facts.error.isEmpty()) {
    err << "korvanedvd: " << facts.error << '\n';
    status = 1;
  }
  trace("report written");
  if (line.playAndExit) {
    // A script waits for the process, not for the windows, the graph's library and the
    // decoders to be taken down piece by piece: everything the run keeps is written by now.
    err.flush();
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
