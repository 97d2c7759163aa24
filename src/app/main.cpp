// KorvaneDVD Orlith: program entry. One optional source argument; options for scripts start
// with "--" (see CommandLine.h). Without a source the shipped demo clip plays.
//
// Start-up order: single instance, audio output, our codecs (early, so the decoders can load on
// the warm-up thread meanwhile), the main window (skin, keys, message table; it refuses to go on
// without a usable video output), the on-screen fonts, the control panel with the main window's
// second stage, then the event loop; the automatic play follows.
#include "app/CommandLine.h"
#include "app/PlayerCore.h"
#include "app/PluginWarmup.h"
#include "app/ProcessClock.h"
#include "app/RunReport.h"
#include "app/startup/AudioOutputCheck.h"
#include "app/startup/SingleInstance.h"
#include "app/startup/VideoOutputCheck.h"
#include "app/window/AppIcon.h"
#include "app/window/MainWindow.h"
#include "app/window/ControlPanel.h"
#include "lang/CodePage.h"
#include "platform/BuildConfig.h"
#include "platform/Folders.h"
#include "status/widgets/OsdFonts.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr const char* kDemoClip = "demo/KorvaneDemo.mp4";
constexpr const char* kTitle = "KorvaneDVD Orlith";

// KORVANEDVD_STARTUP_TRACE=1 prints when each start-up stage is done (docs/PERFORMANCE.md).
void trace(const char* stage) {
  static const bool on = qEnvironmentVariableIsSet("KORVANEDVD_STARTUP_TRACE");
  if (on)
    QTextStream(stderr) << "start-up: " << stage << ' ' << kv::app::millisecondsSinceProcessStart()
                        << " ms\n";
}

// Loads what the window thread would load at run time on first use (Qt's image formats, the
// D-Bus library, iconv's modules for the language packs), so that it does not wait for the
// dynamic loader's lock while the plugin warm-up thread holds it.
void preloadRunTimeModules() {
  QImageReader::supportedImageFormats();
  QDBusConnection::sessionBus();
  kv::lang::keepShippedCodePagesLoaded();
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

  trace("application");
  QTextStream err(stderr);
  const kv::app::CommandLine line = kv::app::parseCommandLine(QApplication::arguments().mid(1));
  for (const QString& problem : line.problems) err << "korvanedvd: " << problem << '\n';
  if (!line.problems.isEmpty()) {
    err << "usage: korvanedvd [--play-and-exit] [--report=FILE] [FILE | DVD folder .IFO | drive]\n";
    return 2;
  }
  for (const QString& ignored : line.ignoredArguments)
    err << "korvanedvd: only the first argument is played; ignored: " << ignored << '\n';

  // A second start restores the first and ends; scripted runs are never the one instance.
  kv::app::SingleInstance instance{QString::fromLatin1(kTitle)};
  if (!line.playAndExit && !instance.claim()) return 0;

  preloadRunTimeModules();
  warmup.waitForGStreamer();  // before anything here uses it

  // Scripts that choose their own audio sink do not need an audio device.
  if (!qEnvironmentVariableIsSet("KORVANEDVD_AUDIO_SINK") && kv::app::audioOutputCount() == 0) {
    err << "korvanedvd: The system not Found audio card!\n";
    if (!qEnvironmentVariableIsSet("KORVANEDVD_NO_MESSAGE_BOXES"))
      kv::app::showNoAudioWarning(nullptr);
    return 1;
  }

  trace("instance and audio checks");
  kv::app::PlayerCore core;
  // Our codecs registered (the second stage would do it), then the decoders load on the warm-up
  // thread while the windows are built.
  core.startUp();
  warmup.release();
  trace("codecs registered, warm-up released");

  kv::app::MainWindow form1(core);
  trace("main window built");
  form1.FormCreate();
  trace("FormCreate");
  if (const kv::Result<> usable = kv::app::videoOutputUsable(); !usable) {
    err << "korvanedvd: no usable video output: " << usable.error() << '\n';
    core.abandon();  // an immediate end: nothing saved
    if (!qEnvironmentVariableIsSet("KORVANEDVD_NO_MESSAGE_BOXES"))
      QMessageBox::information(nullptr, QString::fromLatin1(kTitle),
                               form1.language().messages().text(8));
    return 1;
  }
  kv::status::registerOsdFonts();  // what the file holder did: the dot-matrix fonts
  trace("video check and fonts");

  kv::app::ControlPanel form2;
  const QStringList arguments{line.source.isEmpty() ? demoClip() : line.source};
  core.setRunSource(arguments.value(0));
  form1.WindowCreate(form2, arguments);
  trace("WindowCreate");
  QObject::connect(&instance, &kv::app::SingleInstance::restoreRequested, &form1, [&form1] {
    form1.RestoreMainFormClick();
    form1.showNormal();
  });
  QObject::connect(&form1, &kv::app::MainWindow::closed, &app, &QApplication::quit);
  form1.show();
  if (form2.surface().isLoaded()) form2.show();  // without its skin the panel has nothing to show
  trace("windows shown");

  if (line.playAndExit) {
    QObject::connect(&core, &kv::app::PlayerCore::sourceFinished, &app, &QApplication::quit);
    // Scripted runs start at once instead of after the window's 880 ms, and end when nothing
    // could be started.
    QTimer::singleShot(0, &form1, [&] {
      form1.openCommands().playAtStart(arguments);
      QTimer::singleShot(0, &form1, [&] {
        if (!core.started() && !form1.openCommands().startPending())
          core.failStart(QStringLiteral("nothing to play: %1").arg(arguments.value(0)));
      });
    });
    form1.core().timers().setEnabled(kv::playback::TimerEntry::AutoPlay, false);
  }
  if (qEnvironmentVariableIsSet("KORVANEDVD_QUIT_AFTER_MS"))
    QTimer::singleShot(qEnvironmentVariableIntValue("KORVANEDVD_QUIT_AFTER_MS"), &form1,
                       &QWidget::close);

  app.exec();

  const kv::app::RunFacts facts = core.facts();
  form1.CloseClear();  // also when the loop ended without the window closing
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
  return status;
}
