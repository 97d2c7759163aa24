// The folder search of adding a folder and of the media search: masks, the minimum size, order,
// and the trees a user's disk holds (links back up the tree, folders that cannot be read,
// names that are not text), and cancelling.
#include "lists/FolderSearch.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <thread>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kv::lists {
namespace {

bool makeFile(const QString& path, qint64 size) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.resize(size);
}

// Runs `work` on a thread without the capabilities that let root read any folder, so a folder
// without permissions is as unreadable as it is for a user (capabilities are per thread).
void runWithoutReadOverride(const std::function<void()>& work) {
  std::thread thread([&] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) == 0) {
      for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[cap / 32].effective &= ~(1u << (cap % 32));
      syscall(SYS_capset, &header, data);
    }
    work();
  });
  thread.join();
}

TEST(FolderSearchMasks, MatchWithoutRegardToCase) {
  struct Case {
    const char* name;
    QStringList masks;
    bool matches;
  };
  const Case cases[] = {
      {"Movie.AVI", {"*.avi"}, true},         {"clip.mkv", {"*.AVI", "*.MKV"}, true},
      {"clip.m2ts", {"*.ts"}, false},         {"noext", {"*.avi"}, false},
      {"backup.tar.gz", {"*.tar.gz"}, true},  // not a plain extension: matched as a pattern
      {"track01.cda", {"track??.cda"}, true}, {"anything.txt", {}, true},  // no masks: every file
      {"anything.txt", {"", "  "}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matchesMasks(QLatin1String(c.name), c.masks), c.matches) << c.name;
}

TEST(FolderSearch, FindsTheFilesAboveTheMinimumInOrder) {
  const QString root = kv::test::makeTempFolder(QStringLiteral("search"));
  ASSERT_TRUE(makeFile(root + "/b/under.avi", 99'999));
  ASSERT_TRUE(makeFile(root + "/b/exact.AVI", 100'000));
  ASSERT_TRUE(makeFile(root + "/a/deep/er/big.mkv", 500'000));
  ASSERT_TRUE(makeFile(root + "/a/big.txt", 500'000));
  ASSERT_TRUE(makeFile(root + "/c.mkv", 100'001));
  // A link to a file counts as the file; a dangling link is nothing.
  ASSERT_EQ(symlink(QFile::encodeName(root + "/c.mkv").constData(),
                    QFile::encodeName(root + "/b/link.mkv").constData()),
            0);
  ASSERT_EQ(symlink("/nowhere/x.avi", QFile::encodeName(root + "/dangling.avi").constData()), 0);

  const FolderSearchResult result =
      searchFolder({{root}, {QStringLiteral("*.avi"), QStringLiteral("*.mkv")}, 100'000});
  EXPECT_EQ(result.files, QStringList({root + "/a/deep/er/big.mkv", root + "/b/exact.AVI",
                                       root + "/b/link.mkv", root + "/c.mkv"}));
  EXPECT_EQ(result.unreadFolderCount, 0);
  EXPECT_FALSE(result.cancelled);
  EXPECT_TRUE(leftOutNote(result).isEmpty());

  // The kernel's own file systems are not walked; a root that is not there finds nothing.
  EXPECT_TRUE(searchFolder({{QStringLiteral("/proc")}, {}, 0}).files.isEmpty());
  EXPECT_EQ(searchFolder({{root + "/missing"}, {}, 0}).unreadFolderCount, 1);
}

TEST(FolderSearch, LoopsAndUnreadableFoldersAreSkippedWithANote) {
  const QString root = kv::test::makeTempFolder(QStringLiteral("hostile"));
  ASSERT_TRUE(makeFile(root + "/top.avi", 10));
  ASSERT_TRUE(makeFile(root + "/sub/inner.avi", 10));
  ASSERT_TRUE(makeFile(root + "/locked/secret.avi", 10));
  // Links back to the root and to the link's own folder: walked once each, never looped.
  ASSERT_EQ(
      symlink(QFile::encodeName(root).constData(), QFile::encodeName(root + "/sub/up").constData()),
      0);
  ASSERT_EQ(symlink(".", QFile::encodeName(root + "/sub/self").constData()), 0);
  ASSERT_EQ(chmod(QFile::encodeName(root + "/locked").constData(), 0), 0);
  // A name that is not UTF-8 text cannot be kept in a playlist: left out and counted.
  const QByteArray odd = QFile::encodeName(root + "/sub/") + QByteArray("\xff\xfe.avi");
  {
    FILE* f = fopen(odd.constData(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
  }

  FolderSearchResult result;
  QElapsedTimer timer;
  timer.start();
  runWithoutReadOverride([&] { result = searchFolder({{root}, {QStringLiteral("*.avi")}, 0}); });
  EXPECT_LT(timer.elapsed(), 5000);
  chmod(QFile::encodeName(root + "/locked").constData(), 0700);
  unlink(odd.constData());  // the sandbox's clean-up cannot name it

  EXPECT_EQ(result.files, QStringList({root + "/sub/inner.avi", root + "/top.avi"}));
  EXPECT_EQ(result.unreadFolders, QStringList({root + "/locked"}));
  EXPECT_EQ(result.linkLoops, 2);
  EXPECT_EQ(result.undecodableNames, 1);
  const QString note = leftOutNote(result);
  EXPECT_TRUE(note.contains(root + "/locked")) << note.toStdString();
  EXPECT_TRUE(note.contains(QStringLiteral("not followed"))) << note.toStdString();
}

TEST(FolderSearch, CancelStopsTheWalk) {
  const QString root = kv::test::makeTempFolder(QStringLiteral("cancel"));
  for (int folder = 0; folder < 40; ++folder)
    for (int file = 0; file < 25; ++file)
      ASSERT_TRUE(makeFile(QStringLiteral("%1/f%2/%3.avi").arg(root).arg(folder).arg(file), 0));
  std::atomic<bool> cancel{false};
  int seen = 0;
  const FolderSearchResult result = searchFolder({{root}, {}, 0}, &cancel, [&](const QString&) {
    if (++seen == 10) cancel = true;  // as Cancel does from the UI thread
  });
  EXPECT_TRUE(result.cancelled);
  EXPECT_LT(result.files.size(), 1000);
  EXPECT_TRUE(leftOutNote(result).contains(QStringLiteral("cancelled")));

  cancel = true;  // cancelled before it began: nothing at all
  EXPECT_TRUE(searchFolder({{root}, {}, 0}, &cancel).files.isEmpty());
}

}  // namespace
}  // namespace kv::lists
