#include "platform/Folders.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

using namespace kv::platform;

TEST(Folders, FollowTheXdgVariables) {
  const QString root = kv::test::sandboxRoot();
  EXPECT_EQ(configFolder(), root + "/config/KorvaneDVD");
  EXPECT_EQ(userDataFolder(), root + "/data/KorvaneDVD");
  EXPECT_EQ(wallpaperFolder(), root + "/data/KorvaneDVD/Wallpaper");
  EXPECT_EQ(documentsFolder(), root + "/home/Documents");
}

TEST(Folders, CodecAndDataFoldersHangOffTheInstallRoot) {
  EXPECT_EQ(installRoot(), QDir::cleanPath(kv::test::stageDir()));
  EXPECT_TRUE(codecFolder().startsWith(installRoot() + "/"));
  EXPECT_TRUE(codecFolder().endsWith("/korvanedvd/KVCodecs"));
  EXPECT_TRUE(shippedDataFolder().endsWith("/share/korvanedvd"));
  EXPECT_TRUE(QFileInfo(codecFolder()).isDir()) << codecFolder().toStdString();
}

TEST(Folders, SkinWorkFolderIsPrivateStableAndRemoved) {
  const QString work = skinWorkFolder();
  ASSERT_FALSE(work.isEmpty());
  EXPECT_TRUE(work.startsWith(kv::test::sandboxRoot() + "/runtime/"));
  EXPECT_EQ(skinWorkFolder(), work);
  EXPECT_EQ(
      QFileInfo(work).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
      QFile::Permissions{});
  ASSERT_TRUE(kv::test::writeFile(work + "/SkinInf.ini", "x"));
  removeSkinWorkFolder();
  EXPECT_FALSE(QFileInfo::exists(work));
  removeSkinWorkFolder();  // twice is harmless
}

TEST(Folders, UserCopyOfADataFileWinsAndSeedingNeverOverwrites) {
  const QString shipped = kv::test::makeTempFolder("shipped");
  const QString saved = installRoot();
  // A fake install root whose shipped data folder holds one list.
  setInstallRoot(shipped + "/root");
  const QString dataDir = shippedDataFolder();
  ASSERT_TRUE(kv::test::writeFile(dataDir + "/Types.ini", "*.mp3\n"));
  EXPECT_EQ(findDataFile("Types.ini"), dataDir + "/Types.ini");

  seedUserData({"Types.ini", "Missing.ini"});
  const QString user = userDataFolder() + "/Types.ini";
  EXPECT_EQ(kv::test::readFile(user), "*.mp3\n");
  EXPECT_EQ(findDataFile("Types.ini"), user);
  EXPECT_FALSE(QFileInfo::exists(userDataFolder() + "/Missing.ini"));

  ASSERT_TRUE(kv::test::writeFile(user, "*.ogg\n"));
  seedUserData({"Types.ini"});
  EXPECT_EQ(kv::test::readFile(user), "*.ogg\n");
  setInstallRoot(saved);
}

namespace {

// A process id no process has any longer: one of a child that has ended.
qint64 endedProcessId() {
  QProcess child;
  child.start(QStringLiteral("true"), {});
  if (!child.waitForStarted(5000)) return 0;
  const qint64 pid = child.processId();
  return child.waitForFinished(5000) ? pid : 0;
}

QString workName(qint64 pid) { return QStringLiteral("korvanedvd-%1-%2").arg(::getuid()).arg(pid); }

}  // namespace

// Without a private XDG_RUNTIME_DIR the folder lives in the shared temp folder, where anyone
// could plant a link at a predictable name: the name gets a suffix no one can guess, and a link
// at the plain name changes nothing.
TEST(Folders, OutsideAPrivateRuntimeFolderTheWorkFolderNameCannotBeGuessed) {
  removeSkinWorkFolder();
  const QString temp = kv::test::makeTempFolder("shared-tmp");
  const QString elsewhere = kv::test::makeTempFolder("elsewhere");
  const QString planted = temp + "/" + workName(QCoreApplication::applicationPid());
  ASSERT_TRUE(QFile::link(elsewhere, planted));
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  const QByteArray tmpdir = qgetenv("TMPDIR");
  qunsetenv("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", QFile::encodeName(temp));

  const QString work = skinWorkFolder();
  qputenv("XDG_RUNTIME_DIR", runtime);
  if (tmpdir.isNull())
    qunsetenv("TMPDIR");
  else
    qputenv("TMPDIR", tmpdir);

  ASSERT_FALSE(work.isEmpty());
  EXPECT_TRUE(work.startsWith(planted + "-")) << work.toStdString();
  EXPECT_EQ(QFileInfo(work).fileName().size(), QFileInfo(planted).fileName().size() + 7);
  EXPECT_TRUE(QFileInfo(work).isDir() && !QFileInfo(work).isSymLink());
  EXPECT_EQ(
      QFileInfo(work).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
      QFile::Permissions{});
  EXPECT_TRUE(QDir(elsewhere).isEmpty());
  removeSkinWorkFolder();
  EXPECT_FALSE(QFileInfo::exists(work));
}

// Runs killed by a signal leave their folders behind; the next start removes those of ended
// processes, real folders of this user only.
TEST(Folders, StaleWorkFoldersOfEndedRunsGoAtStart) {
  removeSkinWorkFolder();
  const QString runtime = kv::test::sandboxRoot() + "/runtime";
  const qint64 ended = endedProcessId();
  ASSERT_GT(ended, 0);
  const QString target = kv::test::makeTempFolder("link-target");
  ASSERT_TRUE(kv::test::writeFile(target + "/keep", "x"));
  const struct {
    QString name;
    bool link;
    bool stays;
  } cases[] = {
      {workName(ended), false, false},
      {workName(ended) + "-a1B2c3", false, false},
      {workName(::getppid()), false, true},  // its process still runs
      {QStringLiteral("korvanedvd-%1-%2").arg(::getuid() + 1).arg(ended), false, true},
      {workName(ended) + "x", false, true},     // not a name of ours
      {workName(ended + 1000000), true, true},  // a link: never followed, never removed
  };
  for (const auto& c : cases) {
    const QString path = runtime + "/" + c.name;
    if (c.link)
      ASSERT_TRUE(QFile::link(target, path));
    else
      ASSERT_TRUE(kv::test::writeFile(path + "/SkinInf.ini", "[Panel]\n"));
  }
  const QString work = skinWorkFolder();
  ASSERT_FALSE(work.isEmpty());
  for (const auto& c : cases) {
    const QString path = runtime + "/" + c.name;
    EXPECT_EQ(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), c.stays)
        << c.name.toStdString();
    if (c.stays && !c.link) QDir(path).removeRecursively();
    if (c.link) QFile::remove(path);
  }
  EXPECT_TRUE(QFileInfo::exists(target + "/keep"));
  removeSkinWorkFolder();
}
