// Bookmark names and the compound bookmark file: round trips, what other compound-file tools
// read of it, and damaged, foreign and unwritable files.
#include "marks/BookmarkFile.h"
#include "marks/BookmarkNames.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

namespace kv::marks {
namespace {

TEST(BookmarkNames, LabelsAndFileNamesOfADisc) {
  EXPECT_EQ(bookmarkLabel(1, 5, 12 * 60 + 34), QStringLiteral("T01C05  00:12:34"));
  EXPECT_EQ(bookmarkLabel(12, 3, 25 * 3600 + 1), QStringLiteral("T12C03  01:00:01"));
  const QString name = bookmarkFileName(987, bookmarkLabel(1, 5, 754));
  EXPECT_EQ(name, QStringLiteral("987_T01C05  00-12-34.bmk"));
  EXPECT_EQ(labelOfBookmarkFile(name, 987), QStringLiteral("T01C05  00:12:34"));
  // Another disc's files, even one whose identifier begins with this one's, are not ours.
  for (const char* other : {"9870_T01C05  00-12-34.bmk", "98_T01C05  00-12-34.bmk",
                            "987_T01C05  00-12-34.bmp", "ST987.Bmk"})
    EXPECT_TRUE(labelOfBookmarkFile(QLatin1String(other), 987).isEmpty()) << other;
  EXPECT_EQ(resumeFileName(987), QStringLiteral("ST987.Bmk"));
  EXPECT_EQ(pictureOfBookmark(QStringLiteral("/b/987_x.bmk")), QStringLiteral("/b/987_x.bmp"));
}

TEST(BookmarkFile, AStateRoundTripsAndOtherCompoundFileToolsReadIt) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("bmk"));
  const QString path = folder + QStringLiteral("/987_T01C05  00-12-34.bmk");
  std::vector<std::uint8_t> state(36);
  for (std::size_t i = 0; i < state.size(); ++i) state[i] = std::uint8_t(i * 7 + 1);
  ASSERT_TRUE(writeBookmarkFile(path, state));
  const auto read = readBookmarkFile(path);
  ASSERT_TRUE(read) << read.error().toStdString();
  EXPECT_EQ(*read, state);
  // libgsf's own tool (package libgsf-bin) lists the stream and gives its bytes back.
  QProcess gsf;
  gsf.start(QStringLiteral("gsf"), {QStringLiteral("list"), path});
  ASSERT_TRUE(gsf.waitForFinished(10000)) << "gsf (libgsf-bin) missing";
  EXPECT_TRUE(gsf.readAllStandardOutput().contains("BookMark"));
  gsf.start(QStringLiteral("gsf"), {QStringLiteral("cat"), path, QStringLiteral("BookMark")});
  ASSERT_TRUE(gsf.waitForFinished(10000));
  const QByteArray bytes = gsf.readAllStandardOutput();
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), state);
  // Nothing else is left beside it (written aside, then renamed).
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST(BookmarkFile, DamagedAndForeignFilesAreRefusedWithAReason) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("bad"));
  const QByteArray good = compoundFileWith(std::vector<std::uint8_t>(36, 0x5A));
  ASSERT_FALSE(good.isEmpty());
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"text", QByteArray("not a compound file at all")},
      {"truncated", good.left(good.size() / 3)},
      {"header only", good.left(512)},
      {"zeros", QByteArray(4096, '\0')},
  };
  for (const auto& c : cases) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(c.name);
    ASSERT_TRUE(kv::test::writeFile(path, c.bytes));
    const auto read = readBookmarkFile(path);
    EXPECT_FALSE(read) << c.name;
    EXPECT_FALSE(read.error().isEmpty()) << c.name;
  }
  EXPECT_FALSE(readBookmarkFile(folder + QStringLiteral("/missing.bmk")));
  // A compound file of someone else's, without our stream.
  QByteArray foreign = good;
  foreign.replace(QByteArray("B\0o\0o\0k\0M\0a\0r\0k", 16),
                  QByteArray("X\0o\0o\0k\0M\0a\0r\0k", 16));
  ASSERT_NE(foreign, good);
  EXPECT_FALSE(stateInCompoundFile(foreign));
}

TEST(BookmarkFile, AFolderThatCannotBeWrittenGivesAMessageAndLeavesNoFile) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("ro"));
  // A "folder" that is a file: nothing can be made in it, whoever runs the test.
  ASSERT_TRUE(kv::test::writeFile(folder + QStringLiteral("/plain"), "x"));
  Result<> written = writeBookmarkFile(folder + QStringLiteral("/plain/x.bmk"), {1, 2, 3});
  EXPECT_FALSE(written);
  EXPECT_FALSE(written.error().isEmpty());
  // A read-only folder (root writes anyway, so only for other users).
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    written = writeBookmarkFile(folder + QStringLiteral("/x.bmk"), {1, 2, 3});
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_FALSE(written);
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
            QStringList({QStringLiteral("plain")}));
}

}  // namespace
}  // namespace kv::marks
