// The user's folders on real folders of the test sandbox: the media folders made at start-up,
// and the capture and bookmark folders with their fallback when the setting is unusable.
#include "app/startup/UserFolders.h"

#include "platform/Folders.h"
#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <optional>

#include "support/TestEnv.h"

namespace kv::app {
namespace {

namespace keys = settings::keys::normal_set;

// Walks the folder recursively, including hidden and system entries, and lists each entry relative
// to the folder, for example "Capture/shot.bmp". The sort makes the comparison independent of the
// order the iterator returns.
QStringList everythingUnder(const QString& folder) {
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) entries << QDir(folder).relativeFilePath(it.next());
  entries.sort();
  return entries;
}

TEST(UserMediaFolders, BothExistAfterwardsAndNothingElseIsLeft) {
  const QString root =
      platform::joinPath(platform::documentsFolder(), QStringLiteral("KorvaneDVD"));
  // Removing the folder first means the run starts from nothing, whatever an earlier run left
  // behind.
  QDir(root).removeRecursively();
  ASSERT_TRUE(makeUserMediaFolders());
  const QStringList expected{QStringLiteral("Capture"), QStringLiteral("Playlist")};
  EXPECT_EQ(everythingUnder(root), expected);

  // Again, with a capture inside: it stays, nothing is added.
  ASSERT_TRUE(kv::test::writeFile(root + QStringLiteral("/Capture/shot.bmp"), "BM"));
  // A second call on folders that already exist still succeeds and leaves their contents alone.
  ASSERT_TRUE(makeUserMediaFolders());
  EXPECT_EQ(everythingUnder(root),
            (QStringList{QStringLiteral("Capture"), QStringLiteral("Capture/shot.bmp"),
                         QStringLiteral("Playlist")}));
  EXPECT_EQ(kv::test::readFile(root + QStringLiteral("/Capture/shot.bmp")), QByteArray("BM"));
  QDir(root).removeRecursively();
}

// A plain file named Playlist blocks that folder. The call then returns false, yet still creates
// Capture and keeps the file's contents.
TEST(UserMediaFolders, AFileInTheWayIsReportedAndKept) {
  const QString root =
      platform::joinPath(platform::documentsFolder(), QStringLiteral("KorvaneDVD"));
  QDir(root).removeRecursively();
  ASSERT_TRUE(kv::test::writeFile(root + QStringLiteral("/Playlist"), "my notes"));
  EXPECT_FALSE(makeUserMediaFolders());
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Capture")).isDir());
  EXPECT_EQ(kv::test::readFile(root + QStringLiteral("/Playlist")), QByteArray("my notes"));
  QDir(root).removeRecursively();
}

// Ties each setting key to the function that reads it and to the folder expected when the stored
// value cannot be used.
struct FolderSetting {
  const char* name;
  settings::StringKey key;
  QString (*folder)();
  QString (*defaultFolder)();
};

const FolderSetting kFolderSettings[] = {
    {"capture", keys::CaptureDirectory, &captureFolder,
     [] { return platform::documentsFolder() + QStringLiteral("/KorvaneDVD/Capture/"); }},
    {"bookmark", keys::BookmarkDirectory, &bookmarkFolder,
     [] { return platform::userDataFolder() + QStringLiteral("/Bookmark/"); }},
};

TEST(CaptureAndBookmarkFolders, UnusableSettingsFallBackWithoutBeingRewritten) {
  const QString existing = kv::test::makeTempFolder(QStringLiteral("chosen"));
  const QString aFile = existing + QStringLiteral("/not-a-folder.txt");
  ASSERT_TRUE(kv::test::writeFile(aFile, "x"));

  // A stored value of nullopt means the key is deleted. An empty QString means it is written with
  // an empty value.
  struct Case {
    const char* what;
    std::optional<QString> stored;  // nullopt: key absent
    bool usable;
  };
  // Only the last two cases name an existing folder. Both must come back as existing plus one
  // slash, so a missing trailing slash is added.
  const Case cases[] = {
      {"absent", std::nullopt, false},
      {"empty", QString(), false},
      {"missing folder", existing + QStringLiteral("/gone/"), false},
      {"a file", aFile, false},
      {"existing folder", existing + QLatin1Char('/'), true},
      {"existing folder without slash", existing, true},
  };
  settings::TypedStore& store = settings::mainSettings();
  for (const FolderSetting& setting : kFolderSettings) {
    // The section and key names are built from data and size rather than read as C strings.
    const QString section =
        QString::fromLatin1(setting.key.def().section.data(), setting.key.def().section.size());
    const QString name =
        QString::fromLatin1(setting.key.def().key.data(), setting.key.def().key.size());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(setting.name) + ": " + c.what);
      // Deleting the key first stops each case from inheriting the value the previous case wrote.
      store.deleteKey(section, name);
      if (c.stored) settings::write(setting.key, *c.stored);

      const QString folder = setting.folder();
      EXPECT_EQ(folder, c.usable ? existing + QLatin1Char('/') : setting.defaultFolder());
      // Reading the folder must not rewrite the setting: a stored value reads back unchanged, and
      // an absent key stays absent.
      if (c.stored)
        EXPECT_EQ(settings::read(setting.key), *c.stored);
      else
        EXPECT_FALSE(store.keys(section).contains(name));
    }
    // Removes what the last case wrote, so the next setting and later tests start without it.
    store.deleteKey(section, name);
  }
}

}  // namespace
}  // namespace kv::app
