/*
 * Exercises TypedStore, the INI-backed store of key@Simple@type@index entries, against real files
 * in the config folder that StoreTest empties before each test. A store reads its file when it is
 * built and keeps changes in memory; close writes them and reports whether that worked. A store
 * that was never changed leaves its file as it was. Several tests open a second store on the same
 * file to check what the first one wrote. The fixture's error handler collects one report for each
 * malformed value the store meets.
 */
#include "StoreFixture.h"
#include "platform/LocalBytes.h"
#include "settings/TypedStore.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <clocale>

using kv::settings::TypedStore;

TEST_F(StoreTest, MissingFileGivesDefaultsAndCloseWritesOnlyWhatWasWritten) {
  // The folder part of the given path is dropped: filePath is test.ini in the config folder.
  TypedStore store("/nowhere/in/particular/test.ini");
  EXPECT_EQ(store.filePath(), path());
  EXPECT_EQ(store.readInteger("Audio Effects", "Volume", 100), 100);
  EXPECT_TRUE(store.readBool("Audio Effects", "EQON", true));
  EXPECT_EQ(store.readString("Options", "RecentFile", "none"), "none");
  EXPECT_DOUBLE_EQ(store.readFloat("Video Effects", "AspectUserW", 16.0), 16.0);
  store.writeInteger("Audio Effects", "Output", 1);
  store.writeBool("Audio Effects", "EQON", true);
  EXPECT_FALSE(QFileInfo::exists(path())) << "nothing is written before close";
  ASSERT_TRUE(store.close());
  // Entries come out in write order under their section, and each section ends with a blank line.
  // A new file uses LF line ends, and a boolean is typed Identifier and stored as -1.
  EXPECT_EQ(fileText(),
            "[Audio Effects]\n"
            "Output@Simple@Integer@0=1\n"
            "EQON@Simple@Identifier@0=-1\n\n");
}

TEST_F(StoreTest, UnchangedStoreLeavesTheFileAlone) {
  // The CRLF line ends and the comment line survive only because a store that is just read does
  // not rewrite its file.
  givenFile("[A]\r\nx@Simple@Integer@0=5\r\n; a comment line\r\n");
  TypedStore store("test.ini");
  EXPECT_EQ(store.readInteger("A", "x", 0), 5);
  ASSERT_TRUE(store.close());
  EXPECT_EQ(fileText(), "[A]\r\nx@Simple@Integer@0=5\r\n; a comment line\r\n");
}

TEST_F(StoreTest, ValuesRoundTripThroughTheFile) {
  // This value holds every character that escape changes, plus INI punctuation and a tab, which
  // becomes %09.
  const QString awkward = "line one\r\nline \"two\" 100% =[x]@y\tend";
  const QString chinese = QString::fromUtf8("标准界面 🎬");
  {
    TypedStore store("test.ini");
    store.writeString("Options", "RecentFile", awkward);
    store.writeString("Appearance", "SkinName", chinese);
    // The smallest int is written as an expression because the literal 2147483648 does not fit in
    // an int.
    store.writeInteger("Player", "AudioCLID", -2147483647 - 1);
    store.writeFloat("Video Effects", "AspectUserW", 2.35);
    store.writeBool("StartSet", "UseWheel", false);
    ASSERT_TRUE(store.close());
  }
  const QByteArray text = fileText();
  EXPECT_TRUE(text.contains(
      "RecentFile@Simple@String@0=line one%0D%0Aline %22two%22 100%25 =[x]@y%09end\n"))
      << text.constData();
  EXPECT_TRUE(text.contains("AspectUserW@Simple@Float@0=2.35\n"));
  TypedStore store("test.ini");
  // Section names are matched without regard to case when reading.
  EXPECT_EQ(store.readString("options", "RecentFile", {}), awkward);
  EXPECT_EQ(store.readString("APPEARANCE", "SkinName", {}), chinese);
  EXPECT_EQ(store.readInteger("Player", "AudioCLID", 0), -2147483647 - 1);
  EXPECT_DOUBLE_EQ(store.readFloat("Video Effects", "AspectUserW", 0), 2.35);
  EXPECT_FALSE(store.readBool("StartSet", "UseWheel", true));
}

TEST_F(StoreTest, LongValuesAreChunkedAndReassembled) {
  struct Case {
    int length;
    QList<int> chunkLengths;
  } cases[] = {{900, {900}}, {901, {450, 450, 1}}, {1000, {450, 450, 100}}, {0, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    QString value;
    for (int i = 0; i < c.length; ++i) value += QChar('a' + i % 26);
    {
      TypedStore store("test.ini");
      store.writeString("S", "Long", value);
      ASSERT_TRUE(store.close());
    }
    const QList<QByteArray> lines = fileText().split('\n');
    QList<int> lengths;
    for (const QByteArray& line : lines)
      if (line.startsWith("Long@Simple@String@"))
        lengths << int(line.size() - line.indexOf('=') - 1);
    EXPECT_EQ(lengths, c.chunkLengths);
    TypedStore store("test.ini");
    EXPECT_EQ(store.readString("S", "Long", "?"), value);
  }
}

TEST_F(StoreTest, ChunksNeverSplitACharacterOutsideTheBasicPlane) {
  // 449 letters then emoji: the pair would straddle the 450 boundary.
  QString value = QString(449, 'a');
  // The value is 449 + 2×300 = 1049 UTF-16 units, over the 900 limit, so it is chunked. The round
  // trip matches only if each surrogate pair stays whole inside one chunk.
  for (int i = 0; i < 300; ++i) value += QString::fromUtf8("🎬");
  {
    TypedStore store("test.ini");
    store.writeString("S", "Emoji", value);
    ASSERT_TRUE(store.close());
  }
  TypedStore store("test.ini");
  EXPECT_EQ(store.readString("S", "Emoji", {}), value);
}

TEST_F(StoreTest, FirstEntryInFileOrderDecidesTheType) {
  givenFile("[Audio Effects]\nOutput@Simple@String@0=seven\n");
  TypedStore store("test.ini");
  // The String entry already in the file comes first, so the key counts as a string. This Integer
  // write is kept as a second entry that readInteger ignores, so it returns the default.
  store.writeInteger("Audio Effects", "Output", 1);
  EXPECT_EQ(store.readInteger("Audio Effects", "Output", 42), 42);
  EXPECT_EQ(store.readString("Audio Effects", "Output", {}), "seven");
  ASSERT_TRUE(store.close());
  // Both entries are written back, the original one first.
  EXPECT_EQ(fileText(),
            "[Audio Effects]\nOutput@Simple@String@0=seven\nOutput@Simple@Integer@0=1\n\n");
}

TEST_F(StoreTest, WriteReplacesOnlyItsOwnTypeAndDeleteRemovesAll) {
  TypedStore store("test.ini");
  store.writeString("A", "k", QString(1000, 'x'));
  store.writeString("A", "k", "short");  // the three old chunks go, one new entry comes
  store.writeInteger("A", "k", 3);
  // The later Integer entry does not hide the string, because the string comes first.
  EXPECT_EQ(store.readString("A", "k", {}), "short");
  // deleteKey removes the key's entries of every type, and it matches the section without regard
  // to case.
  store.deleteKey("a", "k");
  EXPECT_EQ(store.readString("A", "k", "gone"), "gone");
  EXPECT_EQ(store.readInteger("A", "k", -1), -1);
  ASSERT_TRUE(store.close());
  EXPECT_FALSE(fileText().contains("k@"));
}

TEST_F(StoreTest, SectionsIgnoreCaseKeysDoNot) {
  TypedStore store("test.ini");
  store.writeBool("Audio Effects", "SYNC", true);
  store.writeInteger("AUDIO EFFECTS", "Sync", -300);
  // Both writes go to one section, named as it was first written. SYNC and Sync are separate keys,
  // and reading SYNC as an integer gives the default 7 because its entry is Identifier.
  EXPECT_TRUE(store.readBool("audio effects", "SYNC", false));
  EXPECT_EQ(store.readInteger("Audio Effects", "Sync", 0), -300);
  EXPECT_EQ(store.readInteger("Audio Effects", "SYNC", 7), 7);
  EXPECT_EQ(store.sections(), QStringList{"Audio Effects"});
  // Keys are listed in the order they were first written.
  EXPECT_EQ(store.keys("audio effects"), (QStringList{"SYNC", "Sync"}));
}

TEST_F(StoreTest, OnlyMinusOneIsTrue) {
  givenFile("[B]\na@Simple@Identifier@0=1\nb@Simple@Identifier@0=-1\nc@Simple@Identifier@0=true\n");
  TypedStore store("test.ini");
  // Only the text -1 reads as true. Both 1 and true read as false, not as the default that was
  // passed in.
  EXPECT_FALSE(store.readBool("B", "a", true));
  EXPECT_TRUE(store.readBool("B", "b", false));
  EXPECT_FALSE(store.readBool("B", "c", true));
}

TEST_F(StoreTest, ChunkNamesAreFoundWithoutRegardToCase) {
  givenFile("[S]\nTitle@Simple@String@0=ab\nTITLE@SIMPLE@STRING@1=cd\nTitle@Simple@String@3=zz\n");
  TypedStore store("test.ini");
  // Chunk names match without regard to case. No chunk 2 exists, so reading stops after chunk 1
  // and the later chunk 3 is left out.
  EXPECT_EQ(store.readString("S", "Title", {}), "abcd");
}

TEST_F(StoreTest, MalformedValuesAreReportedAndTheStoreStaysUsable) {
  givenFile(
      "[Bad]\n"
      "n@Simple@Integer@0=12abc\n"
      "big@Simple@Integer@0=99999999999\n"
      "f@Simple@Float@0=1.2.3\n"
      "s@Simple@String@0=50%\n"
      "t@Simple@String@0=%4\n"
      "u@Simple@String@0=%zz\n"
      "garbage line without equals\n"
      "=no name\n"
      "ok@Simple@Integer@0=8\n");
  TypedStore store("test.ini");
  EXPECT_EQ(store.readInteger("Bad", "n", -1), -1);
  EXPECT_EQ(store.readInteger("Bad", "big", -1), -1);
  EXPECT_DOUBLE_EQ(store.readFloat("Bad", "f", 0.5), 0.5);
  EXPECT_EQ(store.readString("Bad", "s", "d"), "d");
  EXPECT_EQ(store.readString("Bad", "t", "d"), "d");
  EXPECT_EQ(store.readString("Bad", "u", "d"), "d");
  // There is one report for each malformed value among n, big, f, s, t and u. The line without '='
  // and the '=no name' line add none.
  EXPECT_EQ(errors.size(), 6);
  // The report for n comes first and quotes its raw text.
  EXPECT_TRUE(errors.first().contains("12abc"));
  EXPECT_EQ(store.readInteger("Bad", "ok", 0), 8);
  store.writeInteger("Bad", "ok", 9);
  ASSERT_TRUE(store.close());
  // Entries that failed to parse are written back exactly as they were read.
  EXPECT_TRUE(fileText().contains("s@Simple@String@0=50%\n"))
      << "bad entries are kept as they were";
  EXPECT_TRUE(fileText().contains("ok@Simple@Integer@0=9\n"));
}

TEST_F(StoreTest, FloatsSurviveALocaleChange) {
  // readFloat accepts a comma or a point whatever the C locale is, and writeFloat writes a point,
  // so the file does not depend on the locale.
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // no effect where the locale is not installed
  givenFile("[V]\ncomma@Simple@Float@0=1,5\nexp@Simple@Float@0=1E20\n");
  TypedStore store("test.ini");
  EXPECT_DOUBLE_EQ(store.readFloat("V", "comma", 0), 1.5);
  EXPECT_DOUBLE_EQ(store.readFloat("V", "exp", 0), 1e20);
  store.writeFloat("V", "w", 16.0);
  store.writeFloat("V", "third", 1.0 / 3.0);
  ASSERT_TRUE(store.close());
  // The C locale is restored so that later tests run unaffected.
  std::setlocale(LC_ALL, "C");
  EXPECT_TRUE(fileText().contains("w@Simple@Float@0=16\n"));
  // One third at 15 significant digits.
  EXPECT_TRUE(fileText().contains("third@Simple@Float@0=0.333333333333333\n"));
}

TEST_F(StoreTest, RepeatedSectionHeadersMergeIntoTheFirst) {
  givenFile(
      "[One]\na@Simple@Integer@0=1\n[two]\nb@Simple@Integer@0=2\n[ONE]\nc@Simple@Integer@0=3\n");
  TypedStore store("test.ini");
  EXPECT_EQ(store.readInteger("one", "c", 0), 3);
  store.writeInteger("Two", "b", 5);
  ASSERT_TRUE(store.close());
  EXPECT_EQ(fileText(),
            "[One]\na@Simple@Integer@0=1\nc@Simple@Integer@0=3\n\n"
            "[two]\nb@Simple@Integer@0=5\n\n");
}

TEST_F(StoreTest, AFailedWriteKeepsTheOldFileAndReportsFalse) {
  givenFile("[A]\nx@Simple@Integer@0=1\n");
  TypedStore store("test.ini");
  store.writeInteger("A", "x", 2);
  // A folder standing where the file must go makes the write fail.
  QFile::remove(path());
  ASSERT_TRUE(QDir().mkpath(path()));
  // close reports false and leaves the folder where it stood.
  EXPECT_FALSE(store.close());
  EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(StoreTest, TheThreeStoresLiveInTheConfigFolder) {
  using namespace kv::settings;
  // Each shared store has a fixed file name in the config folder. closeAllStores writes the
  // pending change made to the playlist store.
  EXPECT_EQ(mainSettings().filePath(), kv::platform::configFolder() + "/KorvaneDVD-cn.ini");
  EXPECT_EQ(shortcutStore().filePath(), kv::platform::configFolder() + "/ShortCutInf.ini");
  EXPECT_EQ(playlistStore().filePath(), kv::platform::configFolder() + "/PlayList.Fpl");
  playlistStore().writeString("LIST", "1", "Default");
  closeAllStores();
  EXPECT_TRUE(kv::test::readFile(kv::platform::configFolder() + "/PlayList.Fpl")
                  .contains("1@Simple@String@0=Default"));
}

// A value cut into many chunks, as a hostile or damaged file holds it: each chunk must be one
// lookup. Scanning the key's entries for every chunk took over 40 s at start-up for 20,000
// chunks; the bound is far above what one linear read needs on a loaded machine.
TEST_F(StoreTest, AValueOfManyChunksIsReadAndRewrittenInLinearTime) {
  constexpr int kChunks = 20000;
  QByteArray text = "[Appearance]\n";
  QString expected;
  // Last chunk first: a lookup that walks the key's entries from the start finds each late.
  for (int i = kChunks - 1; i >= 0; --i)
    text +=
        "SkinName@Simple@String@" + QByteArray::number(i) + "=part" + QByteArray::number(i) + "-\n";
  // The expected text joins the chunks in index order, not in the reversed order of the file.
  for (int i = 0; i < kChunks; ++i) expected += "part" + QString::number(i) + "-";
  givenFile(text);

  QElapsedTimer clock;
  clock.start();
  TypedStore store("test.ini");
  EXPECT_EQ(store.readString("Appearance", "SkinName", {}), expected);
  // The key's first entry is a String, so reading it as an integer gives the default.
  EXPECT_EQ(store.readInteger("Appearance", "SkinName", 7), 7) << "stored as a string";
  EXPECT_EQ(store.readString("Appearance", "SkinName", {}).size(), expected.size());
  store.writeString("Appearance", "SkinName", expected + "x");  // 20,000 old chunks go
  EXPECT_EQ(store.readString("Appearance", "SkinName", {}), expected + "x");
  store.deleteKey("Appearance", "SkinName");
  EXPECT_EQ(store.readString("Appearance", "SkinName", "gone"), "gone");
  // A single bound in milliseconds covers the load, the reads, the rewrite and the delete
  // together.
  EXPECT_LT(clock.elapsed(), 3000);
}

// What the store does not understand or cannot decode survives a rewrite byte for byte: a
// path that is not UTF-8, comments and odd lines where they were, the file's CRLF line ends.
TEST_F(StoreTest, ARewriteKeepsBytesCommentsUnknownLinesAndLineEnds) {
  // The file has CRLF line ends throughout, a leading comment, the non-UTF-8 byte E9, a # comment,
  // a line with no '=' and a nameless entry.
  const QByteArray original =
      "; KorvaneDVD settings, edited by hand\r\n"
      "[Options]\r\n"
      "OpenFolder@Simple@String@0=/home/u/vid\xe9o\r\n"
      "# the folder above is Latin-1\r\n"
      "a line the store does not understand\r\n"
      "=no name\r\n"
      "RecentFile@Simple@String@0=/home/u/a.mp4\r\n"
      "\r\n"
      "[Audio Effects]\r\n"
      "Volume@Simple@Integer@0=80\r\n"
      "\r\n";
  givenFile(original);
  QString folder;
  {
    TypedStore store("test.ini");
    folder = store.readString("Options", "OpenFolder", {});
    // toLocalBytes gives back the exact original bytes, so the value that was read still carries
    // E9.
    EXPECT_EQ(kv::platform::toLocalBytes(folder), QByteArray("/home/u/vid\xe9o"));
    store.writeString("Options", "OpenFolder", folder);  // the run writes back what it read
    store.writeInteger("Audio Effects", "Volume", 90);
    ASSERT_TRUE(store.close());
  }
  QByteArray expected = original;
  // Only the changed Volume line differs. Writing OpenFolder back with the same value keeps its
  // raw bytes unescaped.
  expected.replace("Volume@Simple@Integer@0=80", "Volume@Simple@Integer@0=90");
  EXPECT_EQ(fileText(), expected);

  // A new value with such bytes is escaped, so the file stays UTF-8, and reads back whole; new
  // lines take the file's line end.
  const QString other = kv::platform::fromLocalBytes("/media/\xff\xfe disc/\xc3(.vob");
  {
    TypedStore store("test.ini");
    store.writeString("Options", "Other", other);
    store.writeBool("New Section", "On", true);
    ASSERT_TRUE(store.close());
  }
  const QByteArray text = fileText();
  // Bytes that are not part of valid UTF-8 are escaped, including the lone C3 before '('.
  EXPECT_TRUE(text.contains("Other@Simple@String@0=/media/%FF%FE disc/%C3(.vob\r\n"))
      << text.constData();
  // The new section is appended after a blank line, and it uses CRLF like the rest of the file.
  EXPECT_TRUE(text.contains("\r\n[New Section]\r\nOn@Simple@Identifier@0=-1\r\n\r\n"));
  // Everything up to RecentFile is unchanged, so the new Other entry is not placed before that
  // point.
  EXPECT_TRUE(text.startsWith(original.left(original.indexOf("RecentFile"))));
  // Every LF in the file belongs to a CRLF pair.
  EXPECT_EQ(text.count('\n'), text.count("\r\n"));
  TypedStore store("test.ini");
  EXPECT_EQ(kv::platform::toLocalBytes(store.readString("Options", "Other", {})),
            QByteArray("/media/\xff\xfe disc/\xc3(.vob"));
  EXPECT_EQ(store.readString("Options", "OpenFolder", {}), folder);
}

// What a key holds as written, for checking a file before its values are used: the type of its
// first entry and its whole text, without converting anything (and so without reports).
TEST_F(StoreTest, StoredTextGivesTheFirstEntrysTypeAndWholeTextWithoutReports) {
  const QString longText(1000, QLatin1Char('x'));
  givenFile(
      "[A]\nn@Simple@String@0=not a number\nn@Simple@Integer@0=5\nb@Simple@Identifier@0=yes\n"
      "e@Simple@String@0=%zz\n");
  TypedStore store("test.ini");
  store.writeString("A", "long", longText);
  // storedText gives the type and raw text of the key's first entry, with no unescaping or number
  // parsing and with chunks joined. The section is matched without regard to case.
  const auto n = store.storedText("a", "n");
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(n->type, "String");
  EXPECT_EQ(n->text, "not a number");
  EXPECT_EQ(store.storedText("A", "b")->text, "yes");
  // The invalid boolean text and the broken escape come back exactly as they were written.
  EXPECT_EQ(store.storedText("A", "e")->text, "%zz");
  EXPECT_EQ(store.storedText("A", "long")->text, longText.toUtf8()) << "chunks joined";
  EXPECT_FALSE(store.storedText("A", "missing").has_value());
  EXPECT_FALSE(store.storedText("B", "n").has_value());
  // storedText converts nothing, so the broken escape and the non-number text raise no report.
  EXPECT_TRUE(errors.isEmpty());
}
