// Declaring folder-backed drives, their media-change events, and the system drive list they
// join.
#include "DiscFixtures.h"

#include "media/DriveMonitor.h"
#include "media/FolderDrives.h"
#include "media/LinuxDrives.h"
#include "media/SystemDriveAccess.h"
#include "platform/Folders.h"
#include "settings/LineList.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

namespace kv::media {
namespace {

// Checks folder-backed drives from declaration to use. parseFolderDrives turns "name=path" lines
// into DriveDevice entries. SystemDriveAccess appends the entries from the config list file, then
// those from the environment variable, after the machine's own optical drives, and it re-reads
// them on each scan. Eject and tray calls on a folder drive fail without touching its files.
// DriveMonitor emits mediaChanged with the drive's name when a watched folder appears, changes or
// is removed. Only the monitor test needs the QCoreApplication that app() creates once per
// process.
TEST(FolderDriveDeclarations, ParsedLineByLine) {
  const QList<DriveDevice> drives = parseFolderDrives({
      QStringLiteral("# my discs"),
      QStringLiteral(""),
      QStringLiteral(" movie = /srv/discs/MOVIE/ "),
      QStringLiteral("cd=/srv/discs/album.cue"),
      QStringLiteral("home=~/discs/x=y"),    // only the first "=" separates
      QStringLiteral("MOVIE=/elsewhere"),    // name taken (without case): ignored
      QStringLiteral("rel=discs/relative"),  // relative path: ignored
      QStringLiteral("=/no/name"),
      QStringLiteral("no separator"),
  });
  // Names and paths are trimmed, a trailing slash is dropped, "~" becomes the home path and the
  // path keeps its case. Comments, blank lines, reused names, relative paths, empty names and
  // lines without "=" produce no entry.
  const QList<DriveDevice> expected{
      {QStringLiteral("movie"), QStringLiteral("/srv/discs/MOVIE"), true},
      {QStringLiteral("cd"), QStringLiteral("/srv/discs/album.cue"), true},
      {QStringLiteral("home"), QDir::homePath() + QStringLiteral("/discs/x=y"), true},
  };
  // The size is asserted first so the indexed loop below cannot read past either list.
  ASSERT_EQ(drives.size(), expected.size());
  for (int i = 0; i < drives.size(); ++i) {
    EXPECT_EQ(drives[i].name, expected[i].name);
    EXPECT_EQ(drives[i].deviceNode, expected[i].deviceNode);
    EXPECT_TRUE(drives[i].folderBacked);
  }
}

TEST(FolderDriveDeclarations, ConfigListThenEnvironmentAfterSystemDrives) {
  const QString dvd = test::makeDiscFolder(QStringLiteral("dvd"), {"VIDEO_TS/VIDEO_TS.IFO"});
  const QString vcd = test::makeDiscFolder(QStringLiteral("vcd"), {"VCD/INFO.VCD"});
  const QString list =
      kv::platform::joinPath(kv::platform::configFolder(), QLatin1String(kFolderDrivesFile));
  // The file declares "fromfile", and the ';'-separated variable declares "env1" and "fromfile"
  // again; the expected count of system + 2 shows the variable's duplicate is dropped because the
  // file's entry came first.
  ASSERT_TRUE(kv::settings::saveLines(list, {QStringLiteral("fromfile=") + dvd}));
  ::setenv(
      kFolderDrivesVariable,
      QFile::encodeName(QStringLiteral("env1=") + vcd + QStringLiteral(";fromfile=/x")).constData(),
      1);
  SystemDriveAccess access;
  // The variable is unset right after the scan so later tests do not see it.
  const QList<DriveDevice> all = access.drives();
  ::unsetenv(kFolderDrivesVariable);

  const QList<DriveDevice> system = systemOpticalDrives();
  // The order is the system drives first, in systemOpticalDrives order, then the file's entries,
  // then the variable's.
  ASSERT_EQ(all.size(), system.size() + 2);
  for (int i = 0; i < system.size(); ++i) EXPECT_EQ(all[i].deviceNode, system[i].deviceNode);
  EXPECT_EQ(all[system.size()].name, QStringLiteral("fromfile"));
  EXPECT_EQ(all[system.size()].deviceNode, dvd);
  EXPECT_EQ(all[system.size() + 1].name, QStringLiteral("env1"));

  // An edited list counts from the next scan on.
  ASSERT_TRUE(kv::settings::saveLines(list, {QStringLiteral("renamed=") + dvd}));
  // This rescan sees the edited file and no variable, so exactly one folder drive follows the
  // system drives.
  const QList<DriveDevice> again = access.drives();
  // The file is removed before the assertions, because a failing ASSERT returns early and would
  // leave it for later tests.
  QFile::remove(list);
  ASSERT_EQ(again.size(), system.size() + 1);
  EXPECT_EQ(again.last().name, QStringLiteral("renamed"));
  EXPECT_EQ(access.folderDrives().size(), 1);
}

TEST(FolderDrives, EjectLeavesTheFolderAlone) {
  const QString dvd = test::makeDiscFolder(QStringLiteral("dvd"), {"VIDEO_TS/VIDEO_TS.IFO"});
  const DriveDevice drive{QStringLiteral("dvd"), dvd, true};
  // A folder-backed drive has no tray, so both calls report false and the disc folder stays
  // intact.
  EXPECT_FALSE(ejectDrive(drive));
  EXPECT_FALSE(closeDriveTray(drive));
  EXPECT_TRUE(QFile::exists(dvd + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO")));
}

TEST(SystemDrives, DeviceOrder) {
  const struct {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {
      {"sr0", "sr1", true},  {"sr2", "sr10", true}, {"sr10", "sr2", false},
      {"sr1", "sr1", false}, {"scd0", "sr0", true}, {"sr", "sr0", true},
  };
  // The digit suffix compares as a number (sr2 < sr10), the prefix decides first (scd0 < sr0), a
  // bare prefix sorts before any numbered name, and equal names are not less.
  for (const auto& c : cases)
    EXPECT_EQ(deviceNameLess(QLatin1String(c.a), QLatin1String(c.b)), c.less)
        << c.a << " < " << c.b;
  // Whatever this machine has comes sorted, and only optical drives with a node.
  const QList<DriveDevice> drives = systemOpticalDrives();
  EXPECT_LE(drives.size(), 64);
  // The strict ordering also rules out two drives with the same name.
  for (int i = 1; i < drives.size(); ++i)
    EXPECT_TRUE(deviceNameLess(drives[i - 1].name, drives[i].name));
  for (const DriveDevice& d : drives) EXPECT_TRUE(d.deviceNode.startsWith(QStringLiteral("/dev/")));
}

// Qt requires argc and argv to outlive the application object, so they are static. The application
// is created on first call and is never deleted.
QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "kv_media_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  return *QCoreApplication::instance();
}

// Waits for the next mediaChanged of `monitor`; empty on timeout.
QString nextMediaChange(DriveMonitor& monitor, int timeoutMs = 5000) {
  // Runs a local event loop that ends on the first mediaChanged or on the timer; the name stays
  // empty on timeout.
  QEventLoop loop;
  QString name;
  const auto c =
      QObject::connect(&monitor, &DriveMonitor::mediaChanged, &loop, [&](const QString& n) {
        name = n;
        loop.quit();
      });
  // The loop is the timer's context, so a timeout that would fire after return is dropped with the
  // loop.
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(c);
  return name;
}

// The watched path does not exist yet. Its creation, a file written inside it and its removal each
// yield one mediaChanged named "movie".
TEST(DriveMonitorTest, FolderDiscArrivesChangesAndLeaves) {
  app();
  const QString parent = kv::test::makeTempFolder(QStringLiteral("discs"));
  const QString disc = parent + QStringLiteral("/MOVIE");
  DriveMonitor monitor;
  monitor.watchFolderDrives({DriveDevice{QStringLiteral("movie"), disc, true}});

  // Inserted: the folder appears.
  ASSERT_TRUE(QDir().mkpath(disc));
  EXPECT_EQ(nextMediaChange(monitor), QStringLiteral("movie"));
  // The disc becomes a DVD.
  ASSERT_TRUE(QDir().mkpath(disc + QStringLiteral("/VIDEO_TS")));
  EXPECT_TRUE(kv::test::writeFile(disc + QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO"), "x"));
  EXPECT_EQ(nextMediaChange(monitor), QStringLiteral("movie"));
  // Removed.
  ASSERT_TRUE(QDir(disc).removeRecursively());
  EXPECT_EQ(nextMediaChange(monitor), QStringLiteral("movie"));
  // An unrelated file next to it is no media change.
  EXPECT_TRUE(kv::test::writeFile(parent + QStringLiteral("/notes.txt"), "x"));
  // A short wait is enough here because no signal is expected; a file beside the disc folder is
  // not a change of that disc.
  EXPECT_EQ(nextMediaChange(monitor, 300), QString());
}

}  // namespace
}  // namespace kv::media
