// The staged korvanedvd program run the way scripts run it: one source, --play-and-exit,
// --report=FILE, headless, on generated media. What the report says is what the player did.
#include "DiscFixtures.h"
#include "MediaFixtures.h"
#include "lists/Playlists.h"
#include "platform/LocalBytes.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <functional>

namespace kv::app {
namespace {

// A run that never started, or ran past its timeout, comes back with these defaults:
// exitedNormally false, exit code -1, pid 0 and an empty report.
struct ProgramRun {
  int exitCode = -1;
  bool exitedNormally = false;
  qint64 pid = 0;
  QJsonObject report;
  QByteArray errors;
};

QString programPath() { return kv::test::stageDir() + QStringLiteral("/bin/korvanedvd"); }

// The main settings file, under the folder that XDG_CONFIG_HOME names in the test's environment.
QString settingsFile() {
  return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/KorvaneDVD/KorvaneDVD-cn.ini");
}

// Every scripted and interactive run of the program goes through play; the second-start and
// non-UTF-8 tests build their own processes.
class PlayerProgramTest : public ::testing::Test {
 protected:
  // `scripted`: with --play-and-exit; otherwise an interactive run, which something in `adjust`
  // must end (such as KORVANEDVD_QUIT_AFTER_MS), or `terminateAfterMs` with SIGTERM.
  ProgramRun play(const QStringList& arguments, int timeoutMs = 30000,
                  const std::function<void(QProcessEnvironment&)>& adjust = {},
                  bool scripted = true, int terminateAfterMs = 0) {
    const QString reportPath =
        kv::test::makeTempFolder(QStringLiteral("report")) + QStringLiteral("/r.json");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every run gets these variables. They are set before adjust runs, so adjust can replace or
    // remove them, as the no-audio-device test removes the sink.
    env.insert(QStringLiteral("KORVANEDVD_AUDIO_SINK"), QStringLiteral("fakesink"));
    env.insert(QStringLiteral("KORVANEDVD_SINK_SYNC"), QStringLiteral("0"));
    env.insert(QStringLiteral("KORVANEDVD_NO_MESSAGE_BOXES"), QStringLiteral("1"));
    if (adjust) adjust(env);
    program.setProcessEnvironment(env);
    QStringList args{QStringLiteral("--report=") + reportPath};
    // The order is --play-and-exit, then --report, then the caller's arguments.
    if (scripted) args.prepend(QStringLiteral("--play-and-exit"));
    program.start(programPath(), args + arguments);
    ProgramRun run;
    // Timeouts are in milliseconds.
    if (!program.waitForStarted(5000)) return run;
    run.pid = program.processId();
    // The process first gets terminateAfterMs to end on its own. If it is still running, terminate
    // sends SIGTERM, and then the normal timeout applies.
    if (terminateAfterMs > 0 && !program.waitForFinished(terminateAfterMs)) program.terminate();
    if (!program.waitForFinished(timeoutMs)) {
      // Killed and reaped, so no process outlives the test; the run comes back with exitedNormally
      // false.
      program.kill();
      program.waitForFinished(2000);
      ADD_FAILURE() << "korvanedvd did not finish within " << timeoutMs << " ms";
      return run;
    }
    run.exitedNormally = program.exitStatus() == QProcess::NormalExit;
    run.exitCode = program.exitCode();
    // Standard error is read only after the exit, so the asserts below can print it.
    run.errors = program.readAllStandardError();
    // A missing or unparsable report gives an empty object, which the asserts then catch through
    // their field checks.
    run.report = QJsonDocument::fromJson(kv::test::readFile(reportPath)).object();
    return run;
  }
};

// One fixture per media group, each played with --play-and-exit to its end.
TEST_F(PlayerProgramTest, EveryMediaGroupPlaysToItsEndHeadless) {
  const struct {
    const char* fixture;
    const char* group;
    const char* recipe;
    bool fallback;
    // video and frames differ only where the recipe's report and the window disagree, as for
    // song.wma.
    bool video;   // what the recipe reports
    bool frames;  // what reaches the window
  } cases[] = {
      {"clip.mkv", "mgMatroska", "render", false, true, true},
      {"tone.mka", "mgMatroska", "render", false, false, false},
      {"clip.mp4", "mgAviMp4", "render", false, true, true},
      // The fallback render reports video even for a file that has none.
      {"song.wma", "mgWindowsMedia", "pins", true, true, false},
      {"tone.ogg", "mgOgg", "pins", false, false, false},
      {"prog3.ts", "mgTransportStream", "pins", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const QString path = playback::test::mediaFixture(QString::fromLatin1(c.fixture));
    ASSERT_FALSE(path.isEmpty()) << "fixture could not be made";
    const ProgramRun run = play({path});
    ASSERT_TRUE(run.exitedNormally) << run.errors.constData();
    EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
    const QJsonObject& r = run.report;
    EXPECT_EQ(r[QStringLiteral("error")].toString(), QString());
    EXPECT_EQ(r[QStringLiteral("source_kind")].toString(), QStringLiteral("skMediaFile"));
    // The class is the file's suffix upper-cased with a leading dot: clip.mp4 gives ".MP4".
    EXPECT_EQ(r[QStringLiteral("media_class")].toString(),
              QLatin1Char('.') + QFileInfo(path).suffix().toUpper());
    EXPECT_EQ(r[QStringLiteral("media_group")].toString(), QLatin1String(c.group));
    EXPECT_EQ(r[QStringLiteral("recipe")].toString(), QLatin1String(c.recipe));
    EXPECT_EQ(r[QStringLiteral("fallback_used")].toBool(), c.fallback);
    EXPECT_EQ(r[QStringLiteral("has_video")].toBool(), c.video);
    EXPECT_TRUE(r[QStringLiteral("reached_end")].toBool());
    EXPECT_EQ(r[QStringLiteral("play_state")].toString(), QStringLiteral("psStopped"));
    // The fixtures last two seconds; a tenth either side is allowed.
    EXPECT_NEAR(r[QStringLiteral("duration")].toDouble(), 2.0, 0.2);
    EXPECT_GE(r[QStringLiteral("max_position")].toDouble(), 1.0);
    if (c.frames) {
      // More than one second's worth of frames at 25 a second, at the fixtures' 160x120.
      EXPECT_GT(r[QStringLiteral("frames_shown")].toInt(), 25);
      EXPECT_EQ(r[QStringLiteral("video_width")].toInt(), 160);
      EXPECT_EQ(r[QStringLiteral("video_height")].toInt(), 120);
      EXPECT_GT(r[QStringLiteral("first_frame_ms")].toDouble(), 0.0);
    } else {
      EXPECT_EQ(r[QStringLiteral("frames_shown")].toInt(), 0);
      // With no frame shown, the report holds JSON null for first_frame_ms, not 0.
      EXPECT_TRUE(r[QStringLiteral("first_frame_ms")].isNull());
    }
  }
}

// Files beyond the recipes' first choice: what the group's recipe cannot connect renders
// instead, pictures in every format Qt reads show for the picture time, a stream of two
// programs plays the one with the picture, a damaged stretch is skipped.
TEST_F(PlayerProgramTest, EveryFileTheDecoderBinPlaysPlaysToItsEnd) {
  const struct {
    const char* fixture;
    const char* group;
    bool fallback;
    bool video;  // what the recipe reports
    bool frames;
    // Also scales the expected frame count and position below.
    double seconds;  // how long it plays
  } cases[] = {
      {"tone.dts", "mgAc3", true, false, false, 2},
      {"picture.gif", "mgPicture", false, false, true, 1},
      {"picture.jpg", "mgPicture", false, false, true, 1},
      {"picture.bmp", "mgPicture", false, false, true, 1},
      {"picture.png", "mgOther", false, true, true, 1},
      {"picture.webp", "mgOther", false, true, true, 1},
      {"picture.tiff", "mgOther", false, true, true, 1},
      {"two.trp", "mgTransportStream", true, true, true, 2},
      {"radio-first.trp", "mgTransportStream", false, true, true, 2},
      // The transport stream's demultiplexer finds its way past a damaged stretch.
      {"damaged.ts", "mgTransportStream", false, true, true, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const QString path = playback::test::mediaFixture(QString::fromLatin1(c.fixture));
    ASSERT_FALSE(path.isEmpty()) << "fixture could not be made";
    // A picture shows for the picture time, here one second.
    const ProgramRun run = play({path}, 30000, [](QProcessEnvironment&) {
      kv::test::writeFile(settingsFile(), "[Video]\nPictureSeconds=1\n");
    });
    ASSERT_TRUE(run.exitedNormally) << run.errors.constData();
    EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
    const QJsonObject& r = run.report;
    EXPECT_EQ(r[QStringLiteral("error")].toString(), QString());
    EXPECT_EQ(r[QStringLiteral("media_group")].toString(), QLatin1String(c.group));
    EXPECT_EQ(r[QStringLiteral("fallback_used")].toBool(), c.fallback);
    EXPECT_EQ(r[QStringLiteral("has_video")].toBool(), c.video);
    EXPECT_TRUE(r[QStringLiteral("reached_end")].toBool());
    // Three quarters of the expected length: damaged.ts needs 4.5 s and a picture 0.75 s.
    EXPECT_GE(r[QStringLiteral("max_position")].toDouble(), c.seconds * 0.75);
    if (c.frames) {
      // 25 frames a second, less a quarter: 18 for a one-second picture, 112 for damaged.ts.
      EXPECT_GE(r[QStringLiteral("frames_shown")].toInt(), int(c.seconds * 25 * 0.75));
      EXPECT_EQ(r[QStringLiteral("video_width")].toInt(), 160);
    } else {
      EXPECT_EQ(r[QStringLiteral("frames_shown")].toInt(), 0);
    }
  }
}

// A damaged stretch the Matroska demultiplexer cannot get past ends the stream there: the run
// stops with a message saying so, not as if the file had been played.
TEST_F(PlayerProgramTest, AFileThatEndsAtADamagedStretchStopsWithAMessage) {
  const QString path = playback::test::mediaFixture(QStringLiteral("damaged.mkv"));
  ASSERT_FALSE(path.isEmpty());
  const ProgramRun run = play({path});
  ASSERT_TRUE(run.exitedNormally) << run.errors.constData();
  // Exit code 1 marks a run that ended with an error, as the unplayable sources below also do.
  EXPECT_EQ(run.exitCode, 1);
  const QJsonObject& r = run.report;
  EXPECT_TRUE(r[QStringLiteral("error")].toString().contains(QStringLiteral("damaged")))
      << r[QStringLiteral("error")].toString().toStdString();
  EXPECT_FALSE(r[QStringLiteral("reached_end")].toBool());
  // The frames before the damage must still have been shown.
  EXPECT_GT(r[QStringLiteral("frames_shown")].toInt(), 25) << "what came before it played";
  EXPECT_EQ(r[QStringLiteral("play_state")].toString(), QStringLiteral("psStopped"));
}

// Disc images and disc folders handed over as files: each plays as the disc it holds, from a
// virtual drive, to its end.
TEST_F(PlayerProgramTest, EveryDiscImageAndDiscFolderPlaysAsItsDisc) {
  const QString vcd = media::test::makeVideoCdImage(QStringLiteral("vcd"), false, 2);
  QString vcdBin = vcd;
  // The .bin that goes with the .cue, by swapping the suffix in the path.
  vcdBin.replace(QStringLiteral(".cue"), QStringLiteral(".bin"));
  const struct {
    const char* what;
    QString path;
    const char* kind;
    bool video;
    // The expected video width for the disc kind: 352, 480 or 720; 0 for the audio CD, which is
    // not checked.
    int width;
  } cases[] = {
      {"Video CD image", vcd, "skVideoCd", true, 352},
      {"Video CD image by its .bin", vcdBin, "skVideoCd", true, 352},
      {"Super Video CD image", media::test::makeVideoCdImage(QStringLiteral("svcd"), true, 2),
       "skSuperVideoCd", true, 480},
      {"Video CD folder", media::test::makeVideoCdFolder(QStringLiteral("vcdf"), false, 2),
       "skVideoCd", true, 352},
      {"Super Video CD folder", media::test::makeVideoCdFolder(QStringLiteral("svcdf"), true, 2),
       "skSuperVideoCd", true, 480},
      {"audio CD image",
       media::test::makeAudioCdImage(QStringLiteral("cdimg"), QStringLiteral("Tones"), {2}),
       "skAudioCd", false, 0},
#ifdef KV_DVD_MEDIA_DIR
      {"DVD image",
       media::test::makeDvdIso(QStringLiteral("iso"), QStringLiteral(KV_DVD_MEDIA_DIR "/discB"),
                               QStringLiteral("DISCB")),
       "skDvdDisc", true, 720},
      {"DVD image with a UDF file system only",
       media::test::makeUdfOnlyDvdIso(QStringLiteral("udfiso"),
                                      QStringLiteral(KV_DVD_MEDIA_DIR "/discB"),
                                      QStringLiteral("DISCB")),
       "skDvdDisc", true, 720},
      {"DVD folder", QStringLiteral(KV_DVD_MEDIA_DIR "/discB"), "skDvdFolder", true, 720},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.path.isEmpty()) << "fixture could not be made";
    const ProgramRun run = play({c.path});
    ASSERT_TRUE(run.exitedNormally) << run.errors.constData();
    EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
    const QJsonObject& r = run.report;
    EXPECT_EQ(r[QStringLiteral("error")].toString(), QString());
    EXPECT_EQ(r[QStringLiteral("source_kind")].toString(), QLatin1String(c.kind));
    EXPECT_EQ(r[QStringLiteral("has_video")].toBool(), c.video);
    EXPECT_TRUE(r[QStringLiteral("reached_end")].toBool());
    // At least 1.5 s of each two-second disc fixture was played.
    EXPECT_GE(r[QStringLiteral("max_position")].toDouble(), 1.5);
    if (c.video) {
      EXPECT_GT(r[QStringLiteral("frames_shown")].toInt(), 25);
      EXPECT_EQ(r[QStringLiteral("video_width")].toInt(), c.width);
    }
  }
}

#ifdef KV_DVD_MEDIA_DIR
TEST_F(PlayerProgramTest, AnIfoFilePlaysItsDvdFolderToTheEnd) {
  // discB: one 3 s title without menus or audio.
  const QString ifo = QStringLiteral(KV_DVD_MEDIA_DIR "/discB/VIDEO_TS/VIDEO_TS.IFO");
  ASSERT_TRUE(QFileInfo::exists(ifo));
  const ProgramRun run = play({ifo});
  ASSERT_TRUE(run.exitedNormally) << run.errors.constData();
  EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
  const QJsonObject& r = run.report;
  EXPECT_EQ(r[QStringLiteral("source_kind")].toString(), QStringLiteral("skDvdFolder"));
  EXPECT_EQ(r[QStringLiteral("error")].toString(), QString());
  EXPECT_TRUE(r[QStringLiteral("has_video")].toBool());
  EXPECT_TRUE(r[QStringLiteral("reached_end")].toBool());
  EXPECT_EQ(r[QStringLiteral("video_width")].toInt(), 720);
  EXPECT_EQ(r[QStringLiteral("video_height")].toInt(), 576);
  // More than 50 frames of the 3 s title.
  EXPECT_GT(r[QStringLiteral("frames_shown")].toInt(), 50);
  EXPECT_GE(r[QStringLiteral("max_position")].toDouble(), 2.0);
  EXPECT_NEAR(r[QStringLiteral("duration")].toDouble(), 3.0, 0.2) << "the title's length";
  // Where the navigation went: title 1 entered, and played to its end.
  const QJsonObject dvd = r[QStringLiteral("dvd")].toObject();
  EXPECT_EQ(dvd[QStringLiteral("title")].toInt(), 1);
  EXPECT_EQ(dvd[QStringLiteral("chapter")].toInt(), 1);
  EXPECT_EQ(dvd[QStringLiteral("titles_entered")].toArray(), QJsonArray({1}));
  // After a title's end the navigation may report either the title or the stop domain.
  EXPECT_TRUE(QStringList({QStringLiteral("title"), QStringLiteral("stop")})
                  .contains(dvd[QStringLiteral("domain")].toString()));
}

// An interactive run ended by SIGTERM (a logout, a script) exits as its window's close does:
// the report of where the disc waits is written.
TEST_F(PlayerProgramTest, ATerminatedInteractiveRunStillWritesItsReport) {
  // An interactive run with no way to quit by itself, sent SIGTERM after 3 s.
  const ProgramRun run = play({QStringLiteral(KV_DVD_MEDIA_DIR "/discA/VIDEO_TS/VIDEO_TS.IFO")},
                              30000, {}, false, 3000);
  // SIGTERM must lead to a normal exit with code 0, not a death by signal.
  ASSERT_TRUE(run.exitedNormally) << run.errors.constData();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.report[QStringLiteral("dvd")].toObject()[QStringLiteral("domain")].toString(),
            QStringLiteral("menu"));
}

// An interactive run writes its report at exit too: discA waits on its title menu.
TEST_F(PlayerProgramTest, AnInteractiveRunReportsTheDvdMenuItWaitsOn) {
  const QString ifo = QStringLiteral(KV_DVD_MEDIA_DIR "/discA/VIDEO_TS/VIDEO_TS.IFO");
  const ProgramRun run = play(
      {ifo}, 30000,
      [](QProcessEnvironment& env) {
        // The program quits by itself after 4 s, while the disc still waits on its menu.
        env.insert(QStringLiteral("KORVANEDVD_QUIT_AFTER_MS"), QStringLiteral("4000"));
      },
      false);
  ASSERT_TRUE(run.exitedNormally) << run.errors.constData();
  EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
  const QJsonObject dvd = run.report[QStringLiteral("dvd")].toObject();
  EXPECT_EQ(dvd[QStringLiteral("domain")].toString(), QStringLiteral("menu"));
  // No title was entered while the menu was waiting.
  EXPECT_TRUE(dvd[QStringLiteral("titles_entered")].toArray().isEmpty());
  EXPECT_GT(run.report[QStringLiteral("frames_shown")].toInt(), 0);
}
#endif

// Damaged, empty and missing files, and images and folders that hold no disc (the "no valid
// disc" message), end the run with an error, not a hang.
TEST_F(PlayerProgramTest, SourcesThatCannotPlayEndTheRunWithAnError) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("bad"));
  const QString garbage = folder + QStringLiteral("/broken.mkv");
  // 4096 filler bytes with a media suffix.
  ASSERT_TRUE(kv::test::writeFile(garbage, QByteArray(4096, '\x5a')));
  const QString empty = folder + QStringLiteral("/empty.mp4");
  ASSERT_TRUE(kv::test::writeFile(empty, QByteArray()));
  // Never created.
  const QString missing = folder + QStringLiteral("/missing.avi");
  const QString badIso = folder + QStringLiteral("/broken.iso");
  // 64 KiB of the same filler with a disc image suffix.
  ASSERT_TRUE(kv::test::writeFile(badIso, QByteArray(64 * 1024, '\x5a')));
  const QString badCue = folder + QStringLiteral("/broken.cue");
  // A cue sheet whose .bin does not exist.
  ASSERT_TRUE(kv::test::writeFile(badCue, "FILE \"missing.bin\" BINARY\n  TRACK 01 MODE2/2352\n"));
  // A folder holding no disc.
  const QString plainFolder = kv::test::makeTempFolder(QStringLiteral("plain"));
  for (const QString& path : {garbage, empty, missing, badIso, badCue, plainFolder}) {
    SCOPED_TRACE(path.toStdString());
    // Each source gets 20 s; ending with an error should take far less than playing.
    const ProgramRun run = play({path}, 20000);
    ASSERT_TRUE(run.exitedNormally) << run.errors.constData();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.report[QStringLiteral("error")].toString().isEmpty());
    EXPECT_FALSE(run.report[QStringLiteral("reached_end")].toBool());
    EXPECT_EQ(run.report[QStringLiteral("play_state")].toString(), QStringLiteral("psStopped"));
  }
}

TEST_F(PlayerProgramTest, BadOptionsAreRefusedBeforeAnythingPlays) {
  const ProgramRun run = play({QStringLiteral("--no-such-option")});
  ASSERT_TRUE(run.exitedNormally);
  // Exit code 2 is kept for refused options, apart from the 1 of sources that fail.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.errors.contains("--no-such-option")) << run.errors.constData();
  // Nothing ran, so no report was written.
  EXPECT_TRUE(run.report.isEmpty());
}

TEST_F(PlayerProgramTest, AskedForTheDemoTheShippedDemoPlays) {
  const ProgramRun run = play({QStringLiteral("--demo")});
  ASSERT_TRUE(run.exitedNormally) << run.errors.constData();
  EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
  EXPECT_TRUE(
      run.report[QStringLiteral("source")].toString().endsWith(QStringLiteral("KorvaneDemo.mp4")));
  EXPECT_TRUE(run.report[QStringLiteral("has_video")].toBool());
  EXPECT_TRUE(run.report[QStringLiteral("reached_end")].toBool());
  EXPECT_GT(run.report[QStringLiteral("frames_shown")].toInt(), 50);
}

// Started without a source, the player does what the start action of its settings says: nothing,
// the last file, the first drive with a disc, the current playlist (all of it), the first
// favourite.
TEST_F(PlayerProgramTest, WithoutASourceTheStartActionDecides) {
  const QString recent = playback::test::mediaFixture(QStringLiteral("clip.mkv"));
  const QString first = playback::test::mediaFixture(QStringLiteral("tone.mka"));
  const QString second = playback::test::mediaFixture(QStringLiteral("tone.ogg"));
  const QString favourite = playback::test::mediaFixture(QStringLiteral("clip.mp4"));
  const QString cue =
      media::test::makeAudioCdImage(QStringLiteral("startcd"), QStringLiteral("Tones"), {2});
  for (const QString& made : {recent, first, second, favourite, cue}) ASSERT_FALSE(made.isEmpty());
  // The favourites list holds the one path and a newline.
  kv::test::writeFile(
      qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/KorvaneDVD/FavoritesList.ini"),
      favourite.toUtf8() + '\n');
  // One playlist, "Start", holding the two tone files.
  lists::savePlaylists(settings::playlistStore(), {{QStringLiteral("Start"), {first, second}}});
  // Closing the stores puts what was just written into the files before the program reads them.
  settings::closeAllStores();
  const struct {
    int action;
    const char* kind;  // empty: nothing plays
    QString source;
  } cases[] = {
      {0, "", {}},
      {1, "skAudioCd", QStringLiteral("cd")},
      {2, "skMediaFile", recent},
      {3, "skPlaylistItem", first},
      {4, "skMediaFile", favourite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // Each case rewrites the start action and the recent file, then closes the stores before its
    // run.
    settings::write(settings::keys::start_set::AutoPlay, c.action);
    settings::write(settings::keys::options::RecentFile, recent);
    settings::closeAllStores();
    const ProgramRun run = play({}, 30000, [&](QProcessEnvironment& env) {
      // Maps the drive name "cd" onto the audio CD image made above.
      env.insert(QStringLiteral("KORVANEDVD_DRIVES"), QStringLiteral("cd=") + cue);
    });
    ASSERT_TRUE(run.exitedNormally) << run.errors.constData();
    const QJsonObject& r = run.report;
    // An empty kind marks the case where nothing should play.
    if (*c.kind == '\0') {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_TRUE(
          r[QStringLiteral("error")].toString().contains(QStringLiteral("nothing to play")));
      EXPECT_FALSE(r[QStringLiteral("reached_end")].toBool());
      continue;
    }
    EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
    EXPECT_EQ(r[QStringLiteral("error")].toString(), QString());
    EXPECT_EQ(r[QStringLiteral("source_kind")].toString(), QLatin1String(c.kind));
    EXPECT_EQ(r[QStringLiteral("source")].toString(), c.source);
    EXPECT_TRUE(r[QStringLiteral("reached_end")].toBool());
  }
}

// A disc image in a playlist plays as its disc, and at the disc's end the playlist goes on.
TEST_F(PlayerProgramTest, APlaylistGoesOnAfterADiscImageEntry) {
  const QString vcd = media::test::makeVideoCdImage(QStringLiteral("listvcd"), false, 2);
  const QString after = playback::test::mediaFixture(QStringLiteral("tone.ogg"));
  ASSERT_FALSE(vcd.isEmpty());
  ASSERT_FALSE(after.isEmpty());
  // The disc image first, the Ogg file after it; start action 3 plays this playlist with no
  // argument given.
  lists::savePlaylists(settings::playlistStore(), {{QStringLiteral("Discs"), {vcd, after}}});
  settings::write(settings::keys::start_set::AutoPlay, 3);
  settings::closeAllStores();
  const ProgramRun run = play({});
  ASSERT_TRUE(run.exitedNormally) << run.errors.constData();
  EXPECT_EQ(run.exitCode, 0) << run.errors.constData();
  const QJsonObject& r = run.report;
  EXPECT_EQ(r[QStringLiteral("error")].toString(), QString());
  // What played last: the entry after the disc.
  EXPECT_EQ(r[QStringLiteral("source_kind")].toString(), QStringLiteral("skPlaylistItem"));
  // The report describes the last entry played, so mgOgg shows the playlist went past the disc.
  EXPECT_EQ(r[QStringLiteral("media_group")].toString(), QStringLiteral("mgOgg"));
  EXPECT_TRUE(r[QStringLiteral("reached_end")].toBool());
  // The Ogg entry has no picture, so every frame shown came from the disc.
  EXPECT_GT(r[QStringLiteral("frames_shown")].toInt(), 25) << "the disc's pictures were shown";
}

TEST_F(PlayerProgramTest, NormalExitKeepsSettingsAndLeavesNoWorkingFolder) {
  const QString path = playback::test::mediaFixture(QStringLiteral("tone.mka"));
  ASSERT_FALSE(path.isEmpty());
  const ProgramRun run = play({path});
  ASSERT_EQ(run.exitCode, 0) << run.errors.constData();
  // The settings store was closed at exit: the file holds the source just played.
  const QString settings =
      qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/KorvaneDVD/KorvaneDVD-cn.ini");
  EXPECT_TRUE(QString::fromUtf8(kv::test::readFile(settings)).contains(path))
      << settings.toStdString();
  // The working folder is named by the user id and the run's pid under XDG_RUNTIME_DIR; it must be
  // gone after the exit.
  const QString work = qEnvironmentVariable("XDG_RUNTIME_DIR") +
                       QStringLiteral("/korvanedvd-%1-%2").arg(getuid()).arg(run.pid);
  EXPECT_FALSE(QFileInfo::exists(work)) << work.toStdString();
}

TEST_F(PlayerProgramTest, ADriveNamedOnTheCommandLinePlaysItsDisc) {
  const QString cue =
      media::test::makeAudioCdImage(QStringLiteral("argcd"), QStringLiteral("Tones"), {2});
  ASSERT_FALSE(cue.isEmpty());
  const ProgramRun run = play({QStringLiteral("cd")}, 30000, [&](QProcessEnvironment& env) {
    env.insert(QStringLiteral("KORVANEDVD_DRIVES"), QStringLiteral("cd=") + cue);
  });
  ASSERT_EQ(run.exitCode, 0) << run.errors.constData();
  EXPECT_EQ(run.report[QStringLiteral("source_kind")].toString(), QStringLiteral("skAudioCd"));
  EXPECT_TRUE(run.report[QStringLiteral("reached_end")].toBool());
  EXPECT_GE(run.report[QStringLiteral("max_position")].toDouble(), 1.0);
}

TEST_F(PlayerProgramTest, WithoutAnAudioDeviceItWarnsAndTouchesNoSettings) {
  // Removed first, so its absence afterwards shows the run wrote no settings.
  QFile::remove(settingsFile());
  const ProgramRun run =
      play({playback::test::mediaFixture(QStringLiteral("tone.mka"))}, 20000,
           [](QProcessEnvironment& env) {
             // Without the fakesink override, the program looks for a real audio server, and
             // PULSE_SERVER points at a socket that does not exist.
             env.remove(QStringLiteral("KORVANEDVD_AUDIO_SINK"));
             env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/native"));
           });
  ASSERT_TRUE(run.exitedNormally);
  EXPECT_EQ(run.exitCode, 1);
  // The message is matched as written, byte for byte.
  EXPECT_TRUE(run.errors.contains("The system not Found audio card!")) << run.errors.constData();
  EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(PlayerProgramTest, WithoutAUsableVideoOutputItEndsAtOnceAndSavesNothing) {
  QFile::remove(settingsFile());
  const QString registry =
      kv::test::makeTempFolder(QStringLiteral("registry")) + QStringLiteral("/r.bin");
  const ProgramRun run = play(
      {playback::test::mediaFixture(QStringLiteral("tone.mka"))}, 20000,
      [&](QProcessEnvironment& env) {
        // No GStreamer plugins at all: no video path can be built.
        env.insert(QStringLiteral("GST_REGISTRY"), registry);
        env.insert(QStringLiteral("GST_PLUGIN_SYSTEM_PATH_1_0"), QStringLiteral("/nonexistent"));
        env.insert(QStringLiteral("GST_PLUGIN_PATH_1_0"), QStringLiteral("/nonexistent"));
      });
  ASSERT_TRUE(run.exitedNormally);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.errors.contains("no usable video output")) << run.errors.constData();
  EXPECT_FALSE(QFile::exists(settingsFile()));
  // Ending at once must still remove the working folder.
  const QString work = qEnvironmentVariable("XDG_RUNTIME_DIR") +
                       QStringLiteral("/korvanedvd-%1-%2").arg(getuid()).arg(run.pid);
  EXPECT_FALSE(QFileInfo::exists(work));
}

TEST_F(PlayerProgramTest, ASecondStartRestoresTheFirstAndEnds) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("KORVANEDVD_AUDIO_SINK"), QStringLiteral("fakesink"));
  env.insert(QStringLiteral("KORVANEDVD_NO_MESSAGE_BOXES"), QStringLiteral("1"));
  // The first instance has no source and quits by itself after 8 s.
  env.insert(QStringLiteral("KORVANEDVD_QUIT_AFTER_MS"), QStringLiteral("8000"));
  QProcess first;
  first.setProcessEnvironment(env);
  first.start(programPath(), {});
  ASSERT_TRUE(first.waitForStarted(5000));
  // Give the first its socket before the second asks.
  QThread::msleep(1500);
  QProcess second;
  second.setProcessEnvironment(env);
  QElapsedTimer clock;
  clock.start();
  // The second instance is given a file and should hand it to the first.
  second.start(programPath(), {playback::test::mediaFixture(QStringLiteral("tone.mka"))});
  ASSERT_TRUE(second.waitForFinished(5000));
  EXPECT_EQ(second.exitCode(), 0);
  // The hand-over must end the second instance within 4 s, well before any playing would.
  EXPECT_LT(clock.elapsed(), 4000);
  // Checked before waiting, so the first instance must still be running at the moment the second
  // ends.
  EXPECT_EQ(first.state(), QProcess::Running);  // the first plays on
  ASSERT_TRUE(first.waitForFinished(20000));
  // The first instance ends by its own 8 s limit.
  EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
}

// Writes `bytes` to the file named by exactly these bytes.
bool writeNamed(const QByteArray& name, const QByteArray& bytes) {
  // open takes the bytes as they are, so no text encoding comes between the test and the file
  // system.
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A short write counts as failure, and so does a failing close.
  const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
  return ::close(fd) == 0 && ok;
}

// A run as a desktop or a shell starts it on a file whose name is not UTF-8: the argument
// reaches the program as those bytes (QProcess would re-encode them, a shell's printf does
// not). The main settings file, with a path of such bytes, a comment, a line of no known form
// and CRLF line ends, comes out of the run with every line the run did not change as it was,
// and the file just played stored so that it reads back as the same bytes.
TEST_F(PlayerProgramTest, ANonUtf8FileNamePlaysAndTheSettingsKeepTheirBytes) {
  const QByteArray folder = QFile::encodeName(kv::test::makeTempFolder(QStringLiteral("latin1")));
  // A name with bytes past ASCII that do not form UTF-8.
  const QByteArray media = folder + "/clip \xe9t\xe9 \xff.mkv";
  ASSERT_TRUE(writeNamed(
      media, kv::test::readFile(playback::test::mediaFixture(QStringLiteral("clip.mkv")))));
  // Hand-written lines the run must leave alone: a comment, a Latin-1 value, a hash line and a
  // line of no known form, all with CRLF ends.
  const QByteArray untouched =
      "; KorvaneDVD settings, kept by hand\r\n"
      "[Options]\r\n"
      "OpenPath@Simple@String@0=/home/u/vid\xe9os\r\n"
      "# the folder above is Latin-1\r\n"
      "a line of no known form\r\n";
  QFile::remove(settingsFile());
  ASSERT_TRUE(kv::test::writeFile(settingsFile(), untouched + "\r\n"));

  // printf %b reads \0 followed by up to three octal digits as one byte: 0xE9 becomes \0351 and
  // 0xFF becomes \0377. A backslash becomes \0134, so %b does not take it as the start of an
  // escape.
  QByteArray octal;  // the name for printf %b: every byte past ASCII as \0ooo
  for (char c : media) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || c == '\\')
      octal += "\\0" + QByteArray::number(byte, 8);
    else
      octal += c;
  }
  const QString reportPath =
      kv::test::makeTempFolder(QStringLiteral("report")) + QStringLiteral("/r.json");
  QProcess shell;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("KORVANEDVD_AUDIO_SINK"), QStringLiteral("fakesink"));
  env.insert(QStringLiteral("KORVANEDVD_SINK_SYNC"), QStringLiteral("0"));
  env.insert(QStringLiteral("KORVANEDVD_NO_MESSAGE_BOXES"), QStringLiteral("1"));
  shell.setProcessEnvironment(env);
  // The shell gets $0 the program, $1 the report path and $2 the escaped name. exec replaces the
  // shell, so the shell's exit code is the program's.
  shell.start(
      QStringLiteral("/bin/sh"),
      {QStringLiteral("-c"),
       QStringLiteral("exec \"$0\" --play-and-exit --report=\"$1\" \"$(printf '%b' \"$2\")\""),
       programPath(), reportPath, QString::fromLatin1(octal)});
  ASSERT_TRUE(shell.waitForFinished(30000));
  const QJsonObject report = QJsonDocument::fromJson(kv::test::readFile(reportPath)).object();
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().constData();
  EXPECT_EQ(report[QStringLiteral("error")].toString(), QString());
  EXPECT_EQ(report[QStringLiteral("source_kind")].toString(), QStringLiteral("skMediaFile"));
  EXPECT_TRUE(report[QStringLiteral("reached_end")].toBool());
  EXPECT_GT(report[QStringLiteral("frames_shown")].toInt(), 25);

  const QByteArray after = kv::test::readFile(settingsFile());
  // The lines the run did not change come back byte for byte, in their place at the start.
  EXPECT_TRUE(after.startsWith(untouched)) << after.left(400).constData();
  // Every newline is part of a CRLF pair; a lone LF anywhere would make the counts differ.
  EXPECT_EQ(after.count('\n'), after.count("\r\n")) << "every line end stays CRLF";
  // Written by the run, such bytes are escaped ("%XX" is a byte).
  EXPECT_TRUE(after.contains("RecentFile@Simple@String@0=" + folder + "/clip %E9t%E9 %FF.mkv\r\n"));
  settings::TypedStore store(settingsFile());
  // Read back through the settings store and turned into local bytes, the stored path equals the
  // media file's name bytes.
  EXPECT_EQ(platform::toLocalBytes(
                store.readString(QStringLiteral("Options"), QStringLiteral("RecentFile"), {})),
            media);
  // The hand-written Latin-1 value also reads back as its original bytes.
  EXPECT_EQ(platform::toLocalBytes(
                store.readString(QStringLiteral("Options"), QStringLiteral("OpenPath"), {})),
            QByteArray("/home/u/vid\xe9os"));
}

}  // namespace
}  // namespace kv::app
