#include "platform/Folders.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
