// The drive table over folder-backed drives: disc types, labels, captions, drive choice and
// track lists, on real folders and real audio CD images.
#include "DiscFixtures.h"

#include "media/DiscLayout.h"
#include "media/DriveTable.h"
#include "media/PlayDrive.h"
#include "media/SourceMenu.h"
#include "media/SystemDriveAccess.h"
#include "settings/SettingKeys.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace kv::media {
namespace {

using test::makeAudioCdImage;
using test::makeDiscFolder;
using test::makeSizedFile;

DriveDevice folderDrive(const QString& name, const QString& path) {
  return DriveDevice{name, path, true};
}

// The scan's own return value is ignored; the table is returned by value with whatever it found.
OpticalDriveTable scanFolders(const QList<DriveDevice>& drives) {
  SystemDriveAccess access({false, drives});
  OpticalDriveTable table;
  table.scan(access);
  return table;
}

// The cases set the order: audio tracks beat every marker, then VCD/INFO.VCD, then SVCD/INFO.SVD,
// then VIDEO_TS/VIDEO_TS.IFO; names match in any case and only in their own folder.
TEST(DiscType, HighestMarkerWinsWhateverTheCase) {
  const struct {
    std::initializer_list<const char*> files;
    int audioTracks;
    DiscType expected;
  } cases[] = {
      {{}, 0, DiscType::None},
      {{"VIDEO_TS/VIDEO_TS.IFO"}, 0, DiscType::DvdMovie},
      {{"video_ts/video_ts.ifo"}, 0, DiscType::DvdMovie},  // ISO 9660 names shown in lower case
      {{"VIDEO_TS/VTS_01_0.IFO"}, 0, DiscType::None},
      {{"Svcd/info.Svd"}, 0, DiscType::SuperVideoCd},
      {{"VCD/INFO.VCD"}, 0, DiscType::VideoCd},
      {{"vcd/info.vcd", "Svcd/info.Svd"}, 0, DiscType::VideoCd},
      {{"VIDEO_TS/VIDEO_TS.IFO", "SVCD/INFO.SVD"}, 0, DiscType::SuperVideoCd},
      {{"VIDEO_TS/VIDEO_TS.IFO"}, 3, DiscType::AudioCd},  // audio tracks beat every marker
      {{"INFO.VCD"}, 0, DiscType::None},                  // markers only count in their folder
  };
  for (const auto& c : cases) {
    // Each case gets a fresh folder holding only its own files.
    const QString root = makeDiscFolder(QStringLiteral("disc"), c.files);
    EXPECT_EQ(detectDiscType(root, c.audioTracks), c.expected)
        << (c.files.size() ? *c.files.begin() : "(empty)") << " audio " << c.audioTracks;
  }
  // A marker that is a folder, not a file, does not count.
  const QString odd = makeDiscFolder(QStringLiteral("odd"), {"VIDEO_TS/VIDEO_TS.IFO/x"});
  EXPECT_EQ(detectDiscType(odd, 0), DiscType::None);
  // An empty root path gives None.
  EXPECT_EQ(detectDiscType(QString(), 0), DiscType::None);
}

TEST(DriveScan, FolderDrivesGetTypeLabelAndCaption) {
  const QString dvd = makeDiscFolder(QStringLiteral("MY_MOVIE"), {"VIDEO_TS/VIDEO_TS.IFO"});
  const QString vcd = makeDiscFolder(QStringLiteral("holiday"), {"VCD/INFO.VCD"});
  const QString blank = makeDiscFolder(QStringLiteral("blank"), {});
  const QString untitled = makeAudioCdImage(QStringLiteral("cd"), QString(), {1, 1});
  const QString titled =
      makeAudioCdImage(QStringLiteral("cd"), QStringLiteral("Songs of Spring"), {1});
  ASSERT_FALSE(untitled.isEmpty());
  ASSERT_FALSE(titled.isEmpty());
  // A path in the sandbox that is never created, for a drive with no disc.
  const QString missing = kv::test::sandboxRoot() + QStringLiteral("/no/such/folder");

  // Drives keep the order given, so expected[i] lines up with the i-th drive.
  const OpticalDriveTable table = scanFolders({
      folderDrive(QStringLiteral("dvd"), dvd),
      folderDrive(QStringLiteral("vcd"), vcd),
      folderDrive(QStringLiteral("blank"), blank),
      folderDrive(QStringLiteral("cd1"), untitled),
      folderDrive(QStringLiteral("cd2"), titled),
      folderDrive(QStringLiteral("gone"), missing),
  });

  // Folder drives take the folder's own name as label; an audio image with no TITLE takes "Audio
  // CD"; the missing folder is not ready and shows "No Disk".
  const struct {
    DiscType type;
    QString label;
    int audioTracks;
    bool ready;
  } expected[] = {
      {DiscType::DvdMovie, QFileInfo(dvd).fileName(), 0, true},
      {DiscType::VideoCd, QFileInfo(vcd).fileName(), 0, true},
      {DiscType::None, QFileInfo(blank).fileName(), 0, true},
      {DiscType::AudioCd, QStringLiteral("Audio CD"), 2,
       true},  // no volume label: the type's label
      {DiscType::AudioCd, QStringLiteral("Songs of Spring"), 1, true},
      {DiscType::None, QStringLiteral("No Disk"), 0, false},
  };
  ASSERT_EQ(table.count(), int(std::size(expected)));
  for (int i = 0; i < table.count(); ++i) {
    SCOPED_TRACE(table.drives()[i].name().toStdString());
    EXPECT_EQ(table.drives()[i].discType, expected[i].type);
    EXPECT_EQ(table.drives()[i].label, expected[i].label);
    EXPECT_EQ(table.drives()[i].audioTracks, expected[i].audioTracks);
    EXPECT_EQ(table.drives()[i].ready, expected[i].ready);
  }
  EXPECT_EQ(table.captions()[3], QStringLiteral("cd1: Audio CD"));
  // "cd2: " plus 13 label characters makes 18, so "Songs of Spring" is cut to "Songs of Spri...".
  EXPECT_EQ(table.captions()[4], QStringLiteral("cd2: Songs of Spri..."));
}

TEST(DriveScan, DamagedImageAndAtMost24Drives) {
  // A cue sheet whose data file is missing, and one that is not a cue sheet at all.
  const QString folder = kv::test::makeTempFolder(QStringLiteral("bad"));
  kv::test::writeFile(folder + QStringLiteral("/nobin.cue"),
                      "FILE \"absent.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
  kv::test::writeFile(folder + QStringLiteral("/junk.cue"), QByteArray(4096, '\xff'));
  QList<DriveDevice> drives{
      folderDrive(QStringLiteral("nobin"), folder + QStringLiteral("/nobin.cue")),
      folderDrive(QStringLiteral("junk"), folder + QStringLiteral("/junk.cue"))};
  // 2 + 30 = 32 drives are offered and the table keeps the first kMaxDrives, so with 24 the last
  // is d21: the two damaged sheets plus d0 to d21.
  for (int i = 0; i < 30; ++i) drives << folderDrive(QStringLiteral("d%1").arg(i), folder);
  const OpticalDriveTable table = scanFolders(drives);
  ASSERT_EQ(table.count(), kMaxDrives);
  // Each damaged sheet still gives a drive, with no disc type, "No Disk" and no audio tracks.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(table.drives()[i].discType, DiscType::None);
    EXPECT_EQ(table.drives()[i].label, QStringLiteral("No Disk"));
    EXPECT_TRUE(table.trackList(i, SourceKind::AudioCd).isEmpty());
  }
  EXPECT_EQ(table.drives().last().name(), QStringLiteral("d21"));
}

// The whole "name: label" text is kept up to 18 characters and otherwise cut to 18 plus "...": "E:
// " leaves 15 label characters, "sr0: " leaves 13. The last label is 13 CJK characters, 18 in all,
// and stays whole because characters are counted, not UTF-8 bytes.
TEST(DriveCaption, CutAfter18Characters) {
  const struct {
    const char* name;
    const char* label;
    const char* caption;
  } cases[] = {
      {"E", "", "E: "},
      {"E", "DVD Movie", "E: DVD Movie"},
      {"E", "ABCDEFGHIJKLMNOPQRSTUVWX", "E: ABCDEFGHIJKLMNO..."},  // 24-character label
      {"sr0", "ABCDEFGHIJKLM", "sr0: ABCDEFGHIJKLM"},              // exactly 18
      {"sr0", "ABCDEFGHIJKLMN", "sr0: ABCDEFGHIJKLM..."},          // 19
      {"sr0", "\u5149\u76d8\u5149\u76d8\u5149\u76d8\u5149\u76d8\u5149\u76d8\u5149\u76d8\u5149",
       "sr0: \u5149\u76d8\u5149\u76d8\u5149\u76d8\u5149\u76d8\u5149\u76d8\u5149\u76d8\u5149"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(driveCaption(QString::fromUtf8(c.name), QString::fromUtf8(c.label)),
              QString::fromUtf8(c.caption));
}

// The cases fit 8 fixed items before the drive items, so drive i is item 8 + i: with 9 items the
// one drive item is relabelled and the second caption appended; with 10 items and one caption,
// items from 9 on are removed; removeFrom -1 means nothing is removed.
TEST(SourceMenu, DriveItemsFollowTheTable) {
  const QStringList two{QStringLiteral("sr0: DVD Movie"), QStringLiteral("sr1: No Disk")};
  const struct {
    const char* what;
    int items;
    QStringList captions;
    QStringList relabel, append;
    int removeFrom;
  } cases[] = {
      {"first scan adds one item per drive", 8, two, {}, two, -1},
      {"later scans relabel", 10, two, two, {}, -1},
      {"a drive came", 9, two, {two[0]}, {two[1]}, -1},
      {"a drive went", 10, {two[0]}, {two[0]}, {}, 9},
      {"no drive left", 10, {}, {}, {}, 8},
      {"no drive at all", 8, {}, {}, {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceMenuUpdate u = planSourceMenu(c.items, c.captions);
    EXPECT_EQ(u.relabel, c.relabel);
    EXPECT_EQ(u.append, c.append);
    EXPECT_EQ(u.removeFrom, c.removeFrom);
  }
}

class ChooseDrive : public ::testing::Test {
 protected:
  // Four drives in order: a missing folder, a blank folder, a DVD and a Video CD, so the first
  // known disc is at index 2.
  void SetUp() override {
    const QString dvd = makeDiscFolder(QStringLiteral("dvd"), {"VIDEO_TS/VIDEO_TS.IFO"});
    const QString vcd = makeDiscFolder(QStringLiteral("vcd"), {"VCD/INFO.VCD"});
    const QString blank = makeDiscFolder(QStringLiteral("blank"), {});
    const QString none = kv::test::sandboxRoot() + QStringLiteral("/absent");
    drives_ = {
        folderDrive(QStringLiteral("empty"), none), folderDrive(QStringLiteral("data"), blank),
        folderDrive(QStringLiteral("movie"), dvd), folderDrive(QStringLiteral("Video"), vcd)};
    table_ = scanFolders(drives_);
    ASSERT_EQ(table_.count(), 4);
  }
  QList<DriveDevice> drives_;
  OpticalDriveTable table_;
};

// Automatic scan, or a wanted text of "" or "auto", picks the first known disc; otherwise the
// wanted name must match a drive holding a known disc, else the index is -1, and driveText repeats
// the wanted text as given.
TEST_F(ChooseDrive, WantedOrFirstKnownDisc) {
  const struct {
    bool autoScan;
    const char* wanted;
    int index;
    const char* driveText;
  } cases[] = {
      {true, "", 2, "movie"},
      {true, "video", 2, "movie"},  // automatic scan ignores the wanted drive
      {false, "", 2, "movie"},      // a missing key counts as automatic
      {false, "auto", 2, "movie"},
      {false, "VIDEO", 3, "VIDEO"},  // compared without case
      {false, "data", -1, "data"},   // the wanted drive holds no known disc
      {false, "empty", -1, "empty"},
      {false, "sr7", -1, "sr7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wanted);
    const PlayDriveChoice choice = chooseDrive(table_, c.autoScan, QString::fromUtf8(c.wanted));
    EXPECT_EQ(choice.index, c.index);
    EXPECT_EQ(choice.driveText, QString::fromUtf8(c.driveText));
  }
}

TEST_F(ChooseDrive, NoKnownDiscReportsTheLastDriveExamined) {
  // With only the missing and blank drives nothing is found and driveText names the last drive
  // looked at; an empty table reports "auto".
  const OpticalDriveTable noDisc = scanFolders({drives_[0], drives_[1]});
  const PlayDriveChoice choice = chooseDrive(noDisc, true, QString());
  EXPECT_EQ(choice.index, -1);
  EXPECT_EQ(choice.driveText, QStringLiteral("data"));

  const PlayDriveChoice nothing = chooseDrive(OpticalDriveTable(), true, QString());
  EXPECT_EQ(nothing.index, -1);
  EXPECT_EQ(nothing.driveText, QStringLiteral("auto"));
}

TEST_F(ChooseDrive, ReadsThePlayerSettings) {
  namespace keys = kv::settings::keys;
  SystemDriveAccess access({false, drives_});
  OpticalDriveTable table;
  // The table passed in starts empty and is rescanned from access before choosing, so the manual
  // "video" gives index 3 and switching to automatic gives 2.
  kv::settings::write(keys::player::AutoScanDrives, false);
  kv::settings::write(keys::player::Drives, QStringLiteral("video"));
  EXPECT_EQ(choosePlayDrive(table, access).index, 3);
  EXPECT_EQ(table.count(), 4);  // the choice rescans the drives first
  kv::settings::write(keys::player::AutoScanDrives, true);
  EXPECT_EQ(choosePlayDrive(table, access).index, 2);
}

TEST(DriveLookup, ByNameDeviceOrMountPoint) {
  const QString dvd = makeDiscFolder(QStringLiteral("dvd"), {"VIDEO_TS/VIDEO_TS.IFO"});
  const QString cue = makeAudioCdImage(QStringLiteral("cd"), QString(), {1});
  const OpticalDriveTable table = scanFolders(
      {folderDrive(QStringLiteral("cd"), cue), folderDrive(QStringLiteral("dvd"), dvd)});
  // A location matches a drive name in any case, a mount path with or without a trailing slash, or
  // an image path; a folder inside a mount is no match and an empty location gives -1.
  EXPECT_EQ(table.indexOfLocation(QStringLiteral("DVD")), 1);
  EXPECT_EQ(table.indexOfLocation(dvd + QLatin1Char('/')), 1);
  EXPECT_EQ(table.indexOfLocation(cue), 0);
  EXPECT_EQ(table.indexOfLocation(dvd + QStringLiteral("/VIDEO_TS")), -1);
  EXPECT_EQ(table.indexOfLocation(QString()), -1);
}

}  // namespace
}  // namespace kv::media
