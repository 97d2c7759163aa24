/*
 * Checks that loadLines splits a file into lines under LF or CRLF endings, drops a leading UTF-8
 * byte order mark and keeps blank lines. An empty or missing file gives an empty list. saveLines
 * creates missing folders and writes UTF-8 with a newline after every line.
 */
#include "settings/LineList.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace kv::settings;

TEST(LineList, LoadsLinesWhateverTheLineEnds) {
  const QString dir = kv::test::makeTempFolder("lines");
  const struct {
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"*.mp3\n*.ogg\n", {"*.mp3", "*.ogg"}},
      {"*.mp3\r\n*.ogg", {"*.mp3", "*.ogg"}},
      {"\xEF\xBB\xBF/home/me/a b.mkv\n\n/x.avi\n", {"/home/me/a b.mkv", "", "/x.avi"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(kv::test::writeFile(dir + "/list.ini", c.bytes));
    EXPECT_EQ(loadLines(dir + "/list.ini"), c.lines) << c.bytes.constData();
  }
  EXPECT_TRUE(loadLines(dir + "/missing.ini").isEmpty());
}

TEST(LineList, SavesAndLoadsBack) {
  const QString path = kv::test::makeTempFolder("lines") + "/deeper/FavoritesList.ini";
  const QStringList lines = {"/media/电影/片.mkv", "", "/tmp/x.mp3"};
  ASSERT_TRUE(saveLines(path, lines));
  EXPECT_EQ(kv::test::readFile(path), QString("/media/电影/片.mkv\n\n/tmp/x.mp3\n").toUtf8());
  EXPECT_EQ(loadLines(path), lines);
}
