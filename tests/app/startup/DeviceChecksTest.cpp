// The two refusal checks of start-up, against real devices: the audio sinks a real sound server
// offers, and the GStreamer elements and screen the video path needs. Cases that change the
// environment run in a child process so nothing leaks into the other tests.
#include "app/startup/AudioOutputCheck.h"
#include "app/startup/VideoOutputCheck.h"

#include "ProbeProcess.h"
#include "support/GuiTest.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QMessageBox>
#include <QTimer>

#include "support/TestEnv.h"

namespace kv::app {
namespace {

using test::runProbe;

// Strips the "unix:" prefix (five characters), so "unix:/run/pulse/native" becomes
// "/run/pulse/native". An unset variable gives an empty string, which the caller treats as no
// daemon. Any other form of the value is returned unchanged.
QString pulseSocket() {
  QString server = qEnvironmentVariable("PULSE_SERVER");
  if (server.startsWith(QStringLiteral("unix:"))) server = server.mid(5);
  return server;
}

TEST(AudioOutputCheck, CountsTheSinksOfTheRunningSoundServer) {
  // The test needs a live daemon whose socket file exists. Without one it is skipped rather than
  // failed.
  const QString socket = pulseSocket();
  if (socket.isEmpty() || !QFileInfo::exists(socket))
    GTEST_SKIP() << "no test PulseAudio daemon (PULSE_SERVER unset or its socket missing)";
  EXPECT_GE(audioOutputCount(), 1);
}

// Points both PulseAudio and PipeWire at a path inside a fresh, empty folder, where nothing
// listens. The probe runs as a child process with this environment, so the test process keeps its
// own. A clean run exits with code 0 and prints a single "0".
TEST(AudioOutputCheck, NoSoundServerMeansNoOutput) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString nowhere =
      kv::test::makeTempFolder(QStringLiteral("nopulse")) + QStringLiteral("/native");
  env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + nowhere);
  env.insert(QStringLiteral("PIPEWIRE_REMOTE"), nowhere);
  const test::ProbeResult probe = runProbe({QStringLiteral("audio")}, env);
  ASSERT_TRUE(probe.finished);
  EXPECT_EQ(probe.exitCode, 0);
  EXPECT_EQ(probe.lines, QStringList{QStringLiteral("0")});
}

// The probe is allowed 10 s before runProbe kills it, but it must finish well inside 4 s and still
// report zero sinks. runProbe's wait spins this thread's event loop, so the server can take the
// connection but never writes to it.
TEST(AudioOutputCheck, ASoundServerThatNeverAnswersDoesNotHoldUpStartUp) {
  // A socket that accepts connections (the kernel does, on listen) but never says a word.
  kv::test::guiApp();
  QLocalServer silent;
  const QString path =
      kv::test::makeTempFolder(QStringLiteral("silentpulse")) + QStringLiteral("/native");
  ASSERT_TRUE(silent.listen(path));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + path);
  QElapsedTimer clock;
  clock.start();
  const test::ProbeResult probe =
      runProbe({QStringLiteral("audio"), QStringLiteral("300")}, env, 10000);
  ASSERT_TRUE(probe.finished) << "the check hung";
  // This bound sits far below the 10 s kill timeout, so a pass shows the check gave up by itself
  // and was not killed.
  EXPECT_LT(clock.elapsed(), 4000);
  EXPECT_EQ(probe.lines, QStringList{QStringLiteral("0")});
}

// showNoAudioWarning blocks in the box's own event loop. The zero-delay timer fires inside that
// loop, reads the box and accepts it. The 5 s timer closes any modal widget, so the test cannot
// hang; the captured fields then stay empty and the expectations fail.
TEST(AudioOutputCheck, WarningBoxCarriesTheFixedTexts) {
  kv::test::guiApp();
  QString text, caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    text = box->text();
    caption = box->windowTitle();
    icon = box->icon();
    box->accept();
  });
  QTimer::singleShot(5000, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  showNoAudioWarning(nullptr);
  EXPECT_EQ(text, QStringLiteral("The system not Found audio card!"));
  EXPECT_EQ(caption, QStringLiteral("KorvaneDVD"));
  EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(VideoOutputCheck, UsableWithAScreenAndTheVideoElements) {
  kv::test::guiApp();
  // Runs in-process on the test's own platform. On success the error text must also be empty.
  const kv::Result<> usable = videoOutputUsable();
  EXPECT_TRUE(usable) << qPrintable(usable.error());
  EXPECT_TRUE(usable.error().isEmpty());
}

// Every plugin search path and the registry file, in both the 1.0-suffixed and the plain
// variables, point into one empty folder. The child process therefore builds a fresh registry with
// no plugins.
TEST(VideoOutputCheck, MissingElementsAreNamed) {
  // No plugins at all: a fresh registry over an empty plugin folder.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString empty = kv::test::makeTempFolder(QStringLiteral("noplugins"));
  env.insert(QStringLiteral("GST_PLUGIN_SYSTEM_PATH_1_0"), empty);
  env.insert(QStringLiteral("GST_PLUGIN_SYSTEM_PATH"), empty);
  env.insert(QStringLiteral("GST_PLUGIN_PATH_1_0"), empty);
  env.insert(QStringLiteral("GST_PLUGIN_PATH"), empty);
  env.insert(QStringLiteral("GST_REGISTRY_1_0"), empty + QStringLiteral("/registry.bin"));
  env.insert(QStringLiteral("GST_REGISTRY"), empty + QStringLiteral("/registry.bin"));
  const test::ProbeResult probe = runProbe({QStringLiteral("video")}, env);
  ASSERT_TRUE(probe.finished);
  // Exactly one output line is expected. The lines are joined with '|' only so that a failure
  // shows all of them.
  ASSERT_EQ(probe.lines.size(), 1) << qPrintable(probe.lines.join(QLatin1Char('|')));
  const QString line = probe.lines.front();
  EXPECT_TRUE(line.startsWith(QStringLiteral("unusable: "))) << qPrintable(line);
  for (const char* element : videoPathElements())
    EXPECT_TRUE(line.contains(QLatin1String(element))) << element;
  // The refusal must name every element of videoPathElements() but not the screen.
  EXPECT_FALSE(line.contains(QStringLiteral("screen"))) << "the offscreen platform has a screen";
}

}  // namespace
}  // namespace kv::app
