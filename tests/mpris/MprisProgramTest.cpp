// The staged korvanedvd program on the test's private session bus (scripts/test.sh runs ctest
// under dbus-run-session), driven over MPRIS 2 with the real playerctl: the status follows
// play/pause/stop, the position moves and jumps, the metadata is the file's, a volume set
// through playerctl reaches the player's own volume, a URI opens, PropertiesChanged and Seeked
// are sent, and Quit ends the program through its normal shutdown.
#include "DiscFixtures.h"
#include "MediaFixtures.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <functional>

namespace kv::mpris {
namespace {

constexpr char kPlayer[] = "korvanedvd";

QString programPath() { return kv::test::stageDir() + QStringLiteral("/bin/korvanedvd"); }

// One playerctl call for our player; its trimmed output (stdout).
QString playerctl(const QStringList& arguments, int* exitCode = nullptr) {
  QProcess p;
  p.start(QStringLiteral("playerctl"),
          QStringList{QStringLiteral("-p"), QLatin1String(kPlayer)} + arguments);
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished(1000);
  }
  if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A method of ours over dbus-send (the test process has no event loop of its own).
QString dbusSend(const QStringList& arguments) {
  QProcess p;
  p.start(QStringLiteral("dbus-send"),
          QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                      QStringLiteral("--dest=org.mpris.MediaPlayer2.korvanedvd"),
                      QStringLiteral("/org/mpris/MediaPlayer2")} +
              arguments);
  p.waitForFinished(5000);
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    if (condition()) return true;
    QThread::msleep(50);
  }
  return condition();
}

double positionSeconds() {
  bool ok = false;
  const double seconds = playerctl({QStringLiteral("position")}).toDouble(&ok);
  return ok ? seconds : -1.0;
}

QString settingsFile() {
  return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/KorvaneDVD/KorvaneDVD-cn.ini");
}

// The stored volume of the settings file ("Volume@Simple@Integer@0=40" in [Audio Effects]);
// -1 when none.
int storedVolume() {
  bool inSection = false;
  for (const QByteArray& raw : kv::test::readFile(settingsFile()).split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.startsWith('['))
      inSection = line == "[Audio Effects]";
    else if (inSection && line.startsWith("Volume@"))
      return line.mid(line.indexOf('=') + 1).toInt();
  }
  return -1;
}

class MprisProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      GTEST_SKIP() << "no session bus (scripts/test.sh runs the tests under dbus-run-session)";
    if (QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("dbus-send")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("dbus-monitor")).isEmpty())
      GTEST_SKIP() << "playerctl, dbus-send or dbus-monitor missing (scripts/packages.txt)";
  }

  void TearDown() override {
    for (QProcess* p : {&follower_, &monitor_, &program_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->kill();
      p->waitForFinished(2000);
    }
  }

  // The player started as the user starts it (one instance, no --play-and-exit) on `media`,
  // playing in real time with a fake audio sink.
  void startPlayer(const QString& media,
                   const std::function<void(QProcessEnvironment&)>& adjust = {}) {
    ASSERT_FALSE(playerctl({QStringLiteral("--list-all")}).split('\n').contains(kPlayer))
        << "another player holds the name on this bus";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANEDVD_AUDIO_SINK"), QStringLiteral("fakesink"));
    env.insert(QStringLiteral("KORVANEDVD_NO_MESSAGE_BOXES"), QStringLiteral("1"));
    // A safety net: the test ends it over the bus long before.
    env.insert(QStringLiteral("KORVANEDVD_QUIT_AFTER_MS"), QStringLiteral("90000"));
    if (adjust) adjust(env);
    program_.setProcessEnvironment(env);
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(programPath(), {media});
    ASSERT_TRUE(program_.waitForStarted(5000));
  }

  QProcess program_;
  QProcess follower_;
  QProcess monitor_;
};

TEST_F(MprisProgramTest, PlayerctlSeesAndDrivesThePlayer) {
  const QString clip = playback::test::mediaFixture(QStringLiteral("long.mp4"));   // 12 s
  const QString other = playback::test::mediaFixture(QStringLiteral("four.mp4"));  // 4 s
  ASSERT_FALSE(clip.isEmpty());
  ASSERT_FALSE(other.isEmpty());
  startPlayer(clip);

  // The automatic play starts the file; the player is on the bus by then.
  ASSERT_TRUE(waitFor([] { return playerctl({QStringLiteral("status")}) == "Playing"; }, 20000))
      << "status: " << playerctl({QStringLiteral("status")}).toStdString();
  EXPECT_TRUE(playerctl({QStringLiteral("--list-all")}, nullptr).split('\n').contains(kPlayer));
  EXPECT_TRUE(
      dbusSend({QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                QStringLiteral("string:org.mpris.MediaPlayer2"), QStringLiteral("string:Identity")})
          .contains(QStringLiteral("\"KorvaneDVD\"")));
  EXPECT_TRUE(dbusSend({QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                        QStringLiteral("string:org.mpris.MediaPlayer2"),
                        QStringLiteral("string:DesktopEntry")})
                  .contains(QStringLiteral("\"korvanedvd\"")));
  // The MIME types are the desktop entry's.
  const QString mimeTypes = dbusSend({QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                                      QStringLiteral("string:org.mpris.MediaPlayer2"),
                                      QStringLiteral("string:SupportedMimeTypes")});
  EXPECT_TRUE(mimeTypes.contains(QStringLiteral("\"video/mp4\"")) &&
              mimeTypes.contains(QStringLiteral("\"audio/ac3\"")))
      << mimeTypes.toStdString();

  // Who listens: PropertiesChanged as playerctl follows the status, Seeked as the bus sees it.
  follower_.start(QStringLiteral("playerctl"),
                  {QStringLiteral("-p"), QLatin1String(kPlayer), QStringLiteral("--follow"),
                   QStringLiteral("status")});
  ASSERT_TRUE(follower_.waitForStarted(5000));
  monitor_.start(QStringLiteral("dbus-monitor"),
                 {QStringLiteral("--session"),
                  QStringLiteral("type='signal',interface='org.mpris.MediaPlayer2.Player',"
                                 "member='Seeked'")});
  ASSERT_TRUE(monitor_.waitForStarted(5000));
  ASSERT_TRUE(waitFor(
      [this] {
        follower_.waitForReadyRead(50);
        return follower_.peek(1 << 20).contains("Playing");
      },
      5000));

  // The metadata is the file's: its title, its length, its URL.
  EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}), "long");
  EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:url")}),
            QString::fromUtf8(QUrl::fromLocalFile(clip).toEncoded()));
  const qint64 length =
      playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}).toLongLong();
  EXPECT_NEAR(double(length), 12e6, 0.5e6);

  // The position moves while it plays.
  const double first = positionSeconds();
  QThread::msleep(800);
  const double second = positionSeconds();
  EXPECT_GE(first, 0.0);
  EXPECT_GT(second, first + 0.3) << first << " -> " << second;

  // Pause: the status says so and the position stands.
  playerctl({QStringLiteral("pause")});
  EXPECT_TRUE(waitFor([] { return playerctl({QStringLiteral("status")}) == "Paused"; }, 5000));
  const double held = positionSeconds();
  QThread::msleep(400);
  EXPECT_NEAR(positionSeconds(), held, 0.15);

  // Play again.
  playerctl({QStringLiteral("play")});
  EXPECT_TRUE(waitFor([] { return playerctl({QStringLiteral("status")}) == "Playing"; }, 5000));

  // A jump to 5 s (SetPosition): the position lands there and Seeked follows.
  playerctl({QStringLiteral("position"), QStringLiteral("5")});
  EXPECT_TRUE(waitFor(
      [] {
        const double at = positionSeconds();
        return at >= 4.8 && at < 6.5;
      },
      5000))
      << "position: " << positionSeconds();
  EXPECT_TRUE(waitFor(
      [this] {
        monitor_.waitForReadyRead(50);
        return monitor_.peek(1 << 20).contains("member=Seeked");
      },
      3000));
  // A relative seek (Seek) back by 3 s.
  const double before = positionSeconds();
  playerctl({QStringLiteral("position"), QStringLiteral("3-")});
  EXPECT_TRUE(waitFor([before] { return positionSeconds() < before - 1.5; }, 5000))
      << before << " -> " << positionSeconds();

  // The volume set through playerctl is the player's own volume.
  playerctl({QStringLiteral("volume"), QStringLiteral("0.4")});
  EXPECT_TRUE(waitFor(
      [] { return std::abs(playerctl({QStringLiteral("volume")}).toDouble() - 0.4) < 0.005; },
      3000))
      << playerctl({QStringLiteral("volume")}).toStdString();

  // Next on a single file: nothing to go to, the file plays on.
  playerctl({QStringLiteral("next")});
  QThread::msleep(200);
  EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}), "long");

  // OpenUri opens another file as the open commands do.
  playerctl({QStringLiteral("open"), QString::fromUtf8(QUrl::fromLocalFile(other).toEncoded())});
  EXPECT_TRUE(waitFor(
      [] {
        return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}) == "four" &&
               playerctl({QStringLiteral("status")}) == "Playing";
      },
      10000))
      << playerctl({QStringLiteral("metadata")}).toStdString();
  EXPECT_NEAR(playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}).toDouble(),
              4e6, 0.5e6);

  // Stop.
  playerctl({QStringLiteral("stop")});
  EXPECT_TRUE(waitFor([] { return playerctl({QStringLiteral("status")}) == "Stopped"; }, 5000));

  // The status changes reached playerctl as PropertiesChanged signals, in order.
  ASSERT_TRUE(waitFor(
      [this] {
        follower_.waitForReadyRead(50);
        return follower_.peek(1 << 20).contains("Stopped");
      },
      3000));
  const QString followed = QString::fromUtf8(follower_.readAllStandardOutput());
  const qsizetype paused = followed.indexOf(QStringLiteral("Paused"));
  const qsizetype playing = followed.indexOf(QStringLiteral("Playing"), paused);
  const qsizetype stopped = followed.indexOf(QStringLiteral("Stopped"), playing);
  EXPECT_TRUE(paused > 0 && playing > paused && stopped > playing) << followed.toStdString();

  // Quit: the program ends through its normal shutdown, which keeps the settings.
  dbusSend({QStringLiteral("org.mpris.MediaPlayer2.Quit")});
  ASSERT_TRUE(program_.waitForFinished(15000));
  EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program_.exitCode(), 0);
  EXPECT_EQ(storedVolume(), 40) << kv::test::readFile(settingsFile()).toStdString();
}

// An audio CD: Next and Previous go from track to track as the chapter commands do.
TEST_F(MprisProgramTest, NextAndPreviousGoFromTrackToTrack) {
  const QString cue =
      media::test::makeAudioCdImage(QStringLiteral("mpriscd"), QStringLiteral("Tones"), {4, 4});
  ASSERT_FALSE(cue.isEmpty());
  startPlayer(QStringLiteral("cd"), [&cue](QProcessEnvironment& env) {
    env.insert(QStringLiteral("KORVANEDVD_DRIVES"), QStringLiteral("cd=") + cue);
  });
  auto title = [] {
    return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")});
  };
  ASSERT_TRUE(waitFor([&title] { return title() == "Track 1"; }, 20000))
      << playerctl({QStringLiteral("metadata")}).toStdString();
  ASSERT_TRUE(waitFor([] { return playerctl({QStringLiteral("status")}) == "Playing"; }, 5000));

  playerctl({QStringLiteral("next")});
  EXPECT_TRUE(waitFor([&title] { return title() == "Track 2"; }, 10000)) << title().toStdString();
  EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:trackNumber")}), "2");
  EXPECT_TRUE(waitFor([] { return playerctl({QStringLiteral("status")}) == "Playing"; }, 5000));

  playerctl({QStringLiteral("previous")});
  EXPECT_TRUE(waitFor([&title] { return title() == "Track 1"; }, 10000)) << title().toStdString();

  dbusSend({QStringLiteral("org.mpris.MediaPlayer2.Quit")});
  ASSERT_TRUE(program_.waitForFinished(15000));
  EXPECT_EQ(program_.exitCode(), 0);
}

#ifdef KV_DVD_MEDIA_DIR
// A DVD folder opened over the bus (its VIDEO_TS.IFO): its title and chapter are the track's
// title, the folder the album, the title's length the track's.
TEST_F(MprisProgramTest, AnOpenedDvdFolderSaysItsTitleAndChapter) {
  const QString clip = playback::test::mediaFixture(QStringLiteral("four.mp4"));
  ASSERT_FALSE(clip.isEmpty());
  // discC: one title of 4 s, no menus.
  const QString ifo = QStringLiteral(KV_DVD_MEDIA_DIR "/discC/VIDEO_TS/VIDEO_TS.IFO");
  ASSERT_TRUE(QFile::exists(ifo));
  startPlayer(clip);
  ASSERT_TRUE(waitFor([] { return playerctl({QStringLiteral("status")}) == "Playing"; }, 20000));

  // What is not an existing local file is refused with an error, and the file plays on.
  for (const char* uri : {"http://example.org/film.mp4", "file:///nonexistent/film.mp4"}) {
    int exitCode = 0;
    playerctl({QStringLiteral("open"), QString::fromLatin1(uri)}, &exitCode);
    EXPECT_NE(exitCode, 0) << uri;
  }
  EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}), "four");

  playerctl({QStringLiteral("open"), QString::fromUtf8(QUrl::fromLocalFile(ifo).toEncoded())});
  ASSERT_TRUE(waitFor(
      [] {
        return playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:title")}) ==
               "Title 1, Chapter 1";
      },
      20000))
      << playerctl({QStringLiteral("metadata")}).toStdString();
  EXPECT_EQ(playerctl({QStringLiteral("status")}), "Playing");
  EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("xesam:album")}), "discC");
  EXPECT_NEAR(playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:length")}).toDouble(),
              4e6, 0.5e6);
  // The second source of the run, title 1 (playerctl quotes object paths).
  EXPECT_EQ(playerctl({QStringLiteral("metadata"), QStringLiteral("mpris:trackid")}),
            "'/org/korvanedvd/track/2/title1'");

  dbusSend({QStringLiteral("org.mpris.MediaPlayer2.Quit")});
  ASSERT_TRUE(program_.waitForFinished(15000));
  EXPECT_EQ(program_.exitCode(), 0);
}
#endif

}  // namespace
}  // namespace kv::mpris
