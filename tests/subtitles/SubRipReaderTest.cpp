// The SubRip reader on real files: layouts, damaged files and the encodings users meet.
#include "subtitles/SubtitleCues.h"
#include "subtitles/TextDecoding.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <vector>

namespace kv::subtitles {
namespace {

// Tests drive SubtitleCues through files written into temporary folders (load) or raw bytes
// (loadBytes), then compare each cue's start and end seconds and its text, with lines joined by
// '\r', against a table. A parameterised suite covers SubRip layouts: line endings, timing lines
// that are skipped or that stop reading, and cues cut off at the end of the file. Further tests
// check that failed loads clear the old cues, that lookup goes by start second, that a file
// converted by ffmpeg reads back, and how bytes are decoded and split into lines.
struct ExpectedCue {
  int start;
  int end;
  const char* text;  // UTF-8, lines joined by '\r'
};

// The name doubles as the gtest parameter name through the lambda at the end of the instantiation,
// so each name must be unique and made only of letters, digits or underscores.
struct LayoutCase {
  const char* name;
  const char* content;
  std::vector<ExpectedCue> cues;
};

// Found by gtest through argument-dependent lookup in this namespace, so failure messages print
// the case name instead of a byte dump of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// ASSERT_EQ on the count returns from this helper on a mismatch, so the loop never indexes past
// the cues that were read; cue numbers in the messages count from 1, as in the file.
void expectCues(const SubtitleCues& subtitle, const std::vector<ExpectedCue>& expected) {
  ASSERT_EQ(subtitle.count(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Cue& cue = subtitle.cues()[i];
    EXPECT_EQ(cue.start, expected[i].start) << "cue " << i + 1;
    EXPECT_EQ(cue.end, expected[i].end) << "cue " << i + 1;
    EXPECT_EQ(cue.text, QString::fromUtf8(expected[i].text)) << "cue " << i + 1;
  }
}

// EXPECT_TRUE rather than ASSERT_TRUE, because gtest allows ASSERT only in functions returning
// void; a failed write is still reported, and the load that follows then fails as well.
QString writeSubtitleFile(const QString& name, const QByteArray& bytes) {
  const QString path = test::makeTempFolder(QStringLiteral("srt")) + QLatin1Char('/') + name;
  EXPECT_TRUE(test::writeFile(path, bytes));
  return path;
}

class SubRipLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(SubRipLayout, ReadsCuesFromFile) {
  const LayoutCase& c = GetParam();
  SubtitleCues subtitle;
  ASSERT_TRUE(subtitle.load(writeSubtitleFile(QStringLiteral("film.SRT"), c.content)));
  expectCues(subtitle, c.cues);
}

// Times keep whole seconds only: 01:02:03,999 gives 3600 + 120 + 3 = 3723 and 10:20:30,001 gives
// 36000 + 1200 + 30 = 37230, and 00:00:06,500 ends cue 2 of the standard case at 6.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SubRipLayout,
    testing::Values(
        LayoutCase{"Standard",
                   "1\n00:00:01,000 --> 00:00:04,000\nHello\n\n"
                   "2\n00:00:04,000 --> 00:00:06,500\nWorld\n\n",
                   {{1, 4, "Hello"}, {4, 6, "World"}}},
        LayoutCase{"TwoLineCueAndWindowsLineEnds",
                   "1\r\n00:00:01,000 --> 00:00:03,000\r\nLine one\r\nLine two\r\n\r\n"
                   "2\r\n00:00:05,000 --> 00:00:06,000\r\nThird\r\n",
                   {{1, 3, "Line one\rLine two"}, {5, 6, "Third"}}},
        LayoutCase{
            "OldMacLineEnds", "1\r00:00:02,000 --> 00:00:03,000\rA\rB\r\r", {{2, 3, "A\rB"}}},
        LayoutCase{"HoursAndMinutesCountMillisecondsDropped",
                   "7\n01:02:03,999 --> 10:20:30,001\nLate\n",
                   {{3723, 37230, "Late"}}},
        // One-digit hours make a 27-character line: not a timing line, so the cue is skipped
        // and the next 29-character line is taken.
        LayoutCase{"ShortTimingLineSkipped",
                   "1\n0:00:01,000 --> 0:00:04,000\nSkipped\n\n"
                   "2\n00:00:05,000 --> 00:00:07,000\nKept\n\n",
                   {{5, 7, "Kept"}}},
        LayoutCase{"BadNumberStopsReading",
                   "1\n00:00:01,000 --> 00:00:02,000\nA\n\n"
                   "2\n00:0x:03,000 --> 00:00:04,000\nB\n\n"
                   "3\n00:00:05,000 --> 00:00:06,000\nC\n\n",
                   {{1, 2, "A"}}},
        LayoutCase{"NegativeFieldStopsReading",
                   "1\n00:00:01,000 --> 00:00:02,000\nA\n\n"
                   "2\n00:-1:03,000 --> 00:00:04,000\nB\n\n",
                   {{1, 2, "A"}}},
        LayoutCase{"TwentyNineCharactersWithoutArrowStops",
                   "1\n00:00:01,000 --> 00:00:02,000\nA\n\n"
                   "2\nthis stray line is 29 chars..\nB\n\n",
                   {{1, 2, "A"}}},
        LayoutCase{"CueWithoutTextAndTextUpToEndOfFile",
                   "1\n00:00:01,000 --> 00:00:02,000\n\n"
                   "2\n00:00:03,000 --> 00:00:04,000\nlast words",
                   {{1, 2, ""}, {3, 4, "last words"}}},
        LayoutCase{"TimingLineAtEndOfFile", "1\n00:00:09,000 --> 00:00:10,000", {{9, 10, ""}}},
        LayoutCase{"NoTimingLines", "just\nsome\ntext\n", {}},
        LayoutCase{"BlankLinesBeforeAndBetweenCues",
                   "\n\n1\n00:00:01,000 --> 00:00:02,000\nA\n\n\n\n"
                   "2\n00:00:03,000 --> 00:00:04,000\nB\n",
                   {{1, 2, "A"}, {3, 4, "B"}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// One object is reused so that each failed load is seen to clear the cues left by the previous
// step.
TEST(SubRipReader, MissingOrEmptyFileGivesFalseAndClearsOldCues) {
  SubtitleCues subtitle;
  ASSERT_TRUE(subtitle.load(
      writeSubtitleFile(QStringLiteral("a.SRT"), "1\n00:00:01,000 --> 00:00:02,000\nA\n")));
  ASSERT_EQ(subtitle.count(), 1);

  EXPECT_FALSE(subtitle.load(writeSubtitleFile(QStringLiteral("empty.SRT"), QByteArray())));
  EXPECT_TRUE(subtitle.isEmpty());

  // Cues are refilled from bytes so that the missing-file case has something to clear.
  subtitle.loadBytes("1\n00:00:01,000 --> 00:00:02,000\nA\n");
  EXPECT_FALSE(subtitle.load(test::sandboxRoot() + QStringLiteral("/no/such/file.SRT")));
  EXPECT_TRUE(subtitle.isEmpty());

  // A file holding only a newline loads successfully yet yields no cue, so the result of load does
  // not mean that cues were found.
  EXPECT_TRUE(subtitle.load(writeSubtitleFile(QStringLiteral("newline.SRT"), "\n")));
  EXPECT_TRUE(subtitle.isEmpty());
}

// cueAt returns the 1-based index of the first cue whose start second equals the argument, or 0;
// cue 3 starts at 5,500, which truncates to 5, so it shares second 5 with cue 2.
TEST(SubRipReader, LookupFindsFirstCueStartingAtTheSecond) {
  SubtitleCues subtitle;
  subtitle.loadBytes(
      "1\n00:00:01,000 --> 00:00:02,000\nA\n\n"
      "2\n00:00:05,000 --> 00:00:06,000\nB\n\n"
      "3\n00:00:05,500 --> 00:00:07,000\nC\n\n");
  EXPECT_EQ(subtitle.cueAt(1), 1);
  EXPECT_EQ(subtitle.cueAt(5), 2);  // two cues start in second 5: the first wins
  // Second 2 lies inside cue 1, but only start seconds match, so the lookup gives 0.
  EXPECT_EQ(subtitle.cueAt(2), 0);
  EXPECT_EQ(subtitle.cueAt(-1), 0);
  // Indexes 0 and 4 fall outside the three cues and give a cue with empty text.
  EXPECT_EQ(subtitle.cue(0).text, QString());
  EXPECT_EQ(subtitle.cue(4).text, QString());
}

// What ffmpeg writes when it converts subtitles, as users get them from tools.
TEST(SubRipReader, ReadsFileWrittenByFfmpeg) {
  const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
  // Skipped rather than failed when ffmpeg is not found on the search path.
  if (ffmpeg.isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
  const QString dir = test::makeTempFolder(QStringLiteral("ffmpeg"));
  // The input is WebVTT, with '.' before the milliseconds; ffmpeg picks SubRip output from the
  // .srt extension.
  ASSERT_TRUE(test::writeFile(dir + QStringLiteral("/in.vtt"),
                              "WEBVTT\n\n00:00:01.250 --> 00:00:03.000\nFirst cue\nsecond line\n\n"
                              "00:01:02.000 --> 00:01:04.900\n\xE4\xBD\xA0\xE5\xA5\xBD\n\n"));
  QProcess process;
  process.start(ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                         QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"),
                         dir + QStringLiteral("/in.vtt"), dir + QStringLiteral("/out.srt")});
  // waitForFinished returns false if the 30-second limit runs out, which fails the test instead of
  // hanging it.
  ASSERT_TRUE(process.waitForFinished(30000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

  SubtitleCues subtitle;
  ASSERT_TRUE(subtitle.load(dir + QStringLiteral("/out.srt")));
  // 00:00:01.250 reads back as second 1 and 00:01:04.900 as 64, since the milliseconds are
  // dropped.
  expectCues(subtitle, {{1, 3, "First cue\rsecond line"}, {62, 64, "你好"}});
}

// ---- Encodings ------------------------------------------------------------------------------

QByteArray encoded(QStringEncoder::Encoding encoding, const QString& text) {
  // With WriteBom the encoder puts a byte order mark before the text, which the reader has to
  // recognise and skip.
  QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
  return encoder.encode(text);
}

const QString kChineseCue = QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\n你好世界\r\n");

// All five encodings of the same cue must read as the same text; utf8-plain shows that UTF-8 is
// recognised without a byte order mark.
TEST(SubRipEncoding, FilesWithByteOrderMarkOrInGb18030) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"utf8-bom", encoded(QStringEncoder::Utf8, kChineseCue)},
      {"utf8-plain", kChineseCue.toUtf8()},
      {"utf16le-bom", encoded(QStringEncoder::Utf16LE, kChineseCue)},
      {"utf16be-bom", encoded(QStringEncoder::Utf16BE, kChineseCue)},
      // 你好世界 in GBK / GB18030 double-byte form.
      {"gb18030",
       QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\n\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SubtitleCues subtitle;
    ASSERT_TRUE(subtitle.load(writeSubtitleFile(QString::fromLatin1(c.name) + ".SRT", c.bytes)));
    expectCues(subtitle, {{1, 2, "你好世界"}});
  }
}

// decodeSubtitleText takes the locale encoding name as an argument, so these cases do not depend
// on the machine's locale; they show that valid UTF-8 comes first, then a locale encoding that can
// read the bytes, and that an unreadable lead byte is replaced rather than dropping the text.
TEST(SubRipEncoding, LegacyLocaleComesBeforeGb18030) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QByteArray locale;
    const char* expected;  // UTF-8
  };
  const Case cases[] = {
      {"latin1-locale", "caf\xE9", "ISO-8859-1", "café"},
      {"big5-locale", "\xA4\xA4\xA4\xE5", "BIG5", "中文"},
      // Under a UTF-8 locale the same Big5 bytes are read as GB2312 (hiragana row).
      {"utf8-locale", "\xA4\xA4\xA4\xE5", "UTF-8", "いゅ"},
      // A locale encoding that cannot read the bytes is passed over.
      {"bad-for-locale", "\xC4\xE3\xBA\xC3", "ANSI_X3.4-1968", "你好"},
      // Valid UTF-8 never goes to the locale encoding.
      {"utf8-wins", "caf\xC3\xA9", "ISO-8859-1", "café"},
      // A lead byte at the very end cannot be read: it becomes U+FFFD, the rest survives.
      {"truncated", "ok\xC4", "UTF-8", "ok\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeSubtitleText(c.bytes, c.locale), QString::fromUtf8(c.expected));
  }
}

// A CR LF pair makes one break; a final break adds no empty line, so "\r\n" alone gives one empty
// line, and an empty string gives no lines.
TEST(SubRipEncoding, LinesEndAtCrLfLfOrCr) {
  EXPECT_EQ(splitTextLines(QStringLiteral("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(splitTextLines(QStringLiteral("a\n\nb\n")), (QStringList{"a", "", "b"}));
  EXPECT_EQ(splitTextLines(QStringLiteral("\r\n")), QStringList{""});
  EXPECT_TRUE(splitTextLines(QString()).isEmpty());
}

}  // namespace
}  // namespace kv::subtitles
