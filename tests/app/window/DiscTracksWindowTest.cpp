// Disc tracks in the player's windows: a two-track Video CD (a folder-backed drive) and a
// two-track audio CD image play through the program to their second track, the chapter list
// lists them and the number keys and next/previous reach them.
#include "DiscFixtures.h"
#include "MediaFixtures.h"
#include "WindowFixture.h"
#include "support/TestEnv.h"

#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace kv::app {
namespace {

using namespace kv::playback;
using test::waitFor;

// A fixture's copy padded to `bytes` (track files under 10 MB are menus' stills, not tracks).
bool paddedCopy(const QString& fixture, const QString& to, qint64 bytes) {
  QDir().mkpath(QFileInfo(to).absolutePath());
  if (fixture.isEmpty() || !QFile::copy(fixture, to)) return false;
  QFile f(to);
  return f.open(QIODevice::ReadWrite) && f.resize(bytes);
}

class DiscTracks : public test::WindowsFixture {
 protected:
  void SetUp() override {
    qputenv("KORVANEDVD_SINK_SYNC", "0");
    settings::write(settings::keys::player::AutoState, 2);
  }
  void playDrive(const QString& drive) {
    qputenv("KORVANEDVD_DRIVES", drive.toUtf8());
    start();
    ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));
    ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Playing; }))
        << form1->shownMessages().join('|').toStdString();
  }
  QStringList chapterItems() {
    QStringList captions;
    for (QAction* a : form1->menus().menu(QStringLiteral("Chapter1"))->actions())
      if (a->property("kvRunTimeItem").toBool()) captions << a->text();
    return captions;
  }
};

TEST_F(DiscTracks, AVideoCdPlaysOnToItsSecondTrackAndThenStops) {
  const QString root = kv::test::makeTempFolder(QStringLiteral("vcd"));
  ASSERT_TRUE(kv::test::writeFile(root + QStringLiteral("/VCD/INFO.VCD"), {}));
  const QString pal = playback::test::mediaFixture(QStringLiteral("vcd-pal.mpg"));
  ASSERT_TRUE(paddedCopy(pal, root + QStringLiteral("/MPEGAV/AVSEQ01.DAT"), 10'000'000));
  ASSERT_TRUE(paddedCopy(pal, root + QStringLiteral("/MPEGAV/AVSEQ02.DAT"), 10'000'000));
  playDrive(QStringLiteral("vcd=") + root);
  EXPECT_EQ(core->state().sourceKind, SourceKind::VideoCd);
  const QString video = core->language().messages().text(14);
  EXPECT_EQ(chapterItems(),
            QStringList({video + QStringLiteral("  1"), video + QStringLiteral("  2")}));
  ASSERT_TRUE(waitFor([this] { return core->state().trackIndex == 1; }, 20000));
  EXPECT_EQ(core->state().playState, PlayState::Playing);
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Stopped; }, 20000));
}

// A Video CD image dropped on the picture: listed in the source menus as a drive of its own
// while it plays as a Video CD, and gone from them once a file is opened instead.
TEST_F(DiscTracks, ADroppedVideoCdImageIsADriveOfTheSourceMenusWhileItPlays) {
  const QString cue = media::test::makeVideoCdImage(QStringLiteral("dropvcd"), false, 2);
  ASSERT_FALSE(cue.isEmpty()) << "vcdimager could not make the image";
  start();
  auto sourceItems = [this] {
    QStringList captions;
    for (QAction* a : form1->menus().menu(QStringLiteral("SelectSource1"))->actions())
      if (!a->isSeparator()) captions << a->text();
    return captions;
  };
  const QStringList before = sourceItems();
  QWidget* video = form1->findChild<QWidget*>(QStringLiteral("DSVideoWindowEx1"));
  ASSERT_NE(video, nullptr);
  const QPoint at = video->mapTo(form1.get(), video->rect().center());
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(cue)});
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form1.get(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form1.get(), &dropped);
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Playing; }))
      << form1->shownMessages().join('|').toStdString();
  EXPECT_EQ(core->state().sourceKind, SourceKind::VideoCd);
  EXPECT_EQ(sourceItems(), before + QStringList{QStringLiteral("disc.cue: VIDEOCD")});
  EXPECT_TRUE(core->playlists().shownPaths(1).isEmpty()) << "a disc is not a list of files";
  ASSERT_TRUE(waitFor([this] { return core->graph().frames().frameCount() > 10; }));

  // A file opened instead: the image is no longer listed.
  core->openCommands().openFavourite(playback::test::mediaFixture(QStringLiteral("clip.mkv")));
  EXPECT_EQ(sourceItems(), before);
}

TEST_F(DiscTracks, AnAudioCdTakesNumberKeysAndNextAndPrevious) {
  qunsetenv("KORVANEDVD_SINK_SYNC");  // the keys act while a track plays
  const QString cue =
      media::test::makeAudioCdImage(QStringLiteral("cd"), QStringLiteral("Two Tones"), {3, 3});
  ASSERT_FALSE(cue.isEmpty()) << "sox could not make the image";
  playDrive(QStringLiteral("cd=") + cue);
  EXPECT_EQ(core->state().sourceKind, SourceKind::AudioCd);
  const QString music = core->language().messages().text(13);
  EXPECT_EQ(chapterItems(),
            QStringList({music + QStringLiteral("  1"), music + QStringLiteral("  2")}));
  // The number key "2" of the control panel, committed a second later.
  ASSERT_TRUE(core->commands().run(QStringLiteral("2")));
  ASSERT_TRUE(waitFor([this] { return core->state().trackIndex == 1; }, 4000));
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Playing; }));
  EXPECT_FALSE(item("NextChapter1")->isEnabled());  // the last track
  ASSERT_TRUE(item("PreviousChapter1")->isEnabled());
  item("PreviousChapter1")->trigger();
  ASSERT_TRUE(waitFor([this] { return core->state().trackIndex == 0; }, 4000));
}

}  // namespace
}  // namespace kv::app
