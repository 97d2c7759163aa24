#include "lang/PackCatalog.h"
#include "lang/RtfReader.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace kv::lang {
namespace {

struct ReadCase {
  const char* name;
  QByteArray document;
  QStringList paragraphs;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class RtfReadCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RtfReadCases, GivesTheParagraphs) {
  const RtfParagraphs read = readRtfParagraphs(GetParam().document);
  ASSERT_TRUE(read.ok()) << qPrintable(read.error);
  EXPECT_EQ(read.paragraphs, GetParam().paragraphs);
}

const QString kBoFang = QString::fromUtf8("播放");

INSTANTIATE_TEST_SUITE_P(
    Subset, RtfReadCases,
    ::testing::Values(
        ReadCase{"HeaderDestinationsSkipped",
                 "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 "
                 "\\'cb\\'ce\\'cc\\'e5;}}\r\n"
                 "{\\colortbl ;\\red0\\green0\\blue0;}\r\n{\\*\\generator Editor 1.0;}"
                 "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs20 Tahoma\\par\r\n8\\par\r\n}\r\n",
                 {"Tahoma", "8", ""}},
        ReadCase{"HexEscapesInCodePage936",
                 "{\\rtf1\\ansi\\ansicpg936 \\'b2\\'a5\\'b7\\'c5\\par}",
                 {kBoFang, ""}},
        ReadCase{"FormattingBetweenParagraphsIgnored",
                 "{\\rtf1\\ansi\\ansicpg936 a\\par\\pard\\nowidctlpar\\cf1\\f1\\fs18 b\\par\r\nc}",
                 {"a", "b", "c"}},
        ReadCase{"RawLineBreaksIgnored", "{\\rtf1 ab\r\ncd\ne\\par}", {"abcde", ""}},
        ReadCase{"DelimiterSpaceBelongsToWord", "{\\rtf1\\fs20  two\\par\\b0 x}", {" two", "x"}},
        ReadCase{"EscapedSymbols", "{\\rtf1 a\\\\b\\{c\\}\\par}", {"a\\b{c}", ""}},
        ReadCase{"BackslashLineBreakIsParagraph", "{\\rtf1 a\\\r\nb}", {"a", "b"}},
        ReadCase{
            "UnicodeEscapeSkipsOneFallback", "{\\rtf1\\uc1\\u25773?\\u25918?\\par}", {kBoFang, ""}},
        ReadCase{"UnicodeEscapeFallbackHexEscapes",
                 "{\\rtf1\\ansicpg936\\uc2\\u25773\\'b2\\'a5\\u25918\\'b7\\'c5 ok}",
                 {kBoFang + " ok"}},
        ReadCase{"UcZeroSkipsNothing", "{\\rtf1\\uc0\\u65 B}", {"AB"}},
        ReadCase{"NegativeUnicodeEscape", "{\\rtf1\\u-3?}", {QString(QChar(0xFFFD))}},
        ReadCase{"UcIsScopedToItsGroup", "{\\rtf1{\\uc0\\u65 x}\\u66 yz}", {"AxBz"}},
        ReadCase{"UnknownGroupKeepsText", "{\\rtf1 {\\b bold} plain}", {"bold plain"}},
        ReadCase{"StarredGroupSkipped", "{\\rtf1 a{\\*\\unknown skipped{\\deep too}}b}", {"ab"}},
        ReadCase{"Latin1CodePage",
                 "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9\\par}",
                 {QString::fromUtf8("café"), ""}},
        ReadCase{"Big5CodePage", "{\\rtf1\\ansi\\ansicpg950 \\'bc\\'bd\\'a9\\'f1}", {kBoFang}},
        ReadCase{"UnknownCodePageReadsAsWindows1252",
                 "{\\rtf1\\ansicpg99999 \\'e9}",
                 {QString::fromUtf8("é")}},
        ReadCase{"InvalidBytesBecomeReplacement",
                 "{\\rtf1\\ansicpg936 \\'ff\\'b2\\'a5\\'b7\\par\\'b7\\'c5}",
                 {QString(QChar(0xFFFD)) + QString::fromUtf8("播") + QChar(0xFFFD),
                  QString::fromUtf8("放")}},
        ReadCase{"TextAfterDocumentIgnored", "{\\rtf1 a\\par}\r\n\0trailing", {"a", ""}},
        ReadCase{"UnbalancedDocumentReadsToTheEnd", "{\\rtf1 a\\par{\\b b", {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfReader, RefusesWhatIsNotRtf) {
  for (const QByteArray& bytes : {QByteArray(), QByteArray("plain text"), QByteArray("{\\rtx1}")}) {
    const RtfParagraphs read = readRtfParagraphs(bytes);
    EXPECT_FALSE(read.ok()) << bytes.constData();
    EXPECT_TRUE(read.paragraphs.isEmpty());
  }
}

TEST(RtfReader, DeepNestingAndHugeParametersStayBounded) {
  QByteArray deep = "{\\rtf1 a";
  deep += QByteArray(100000, '{') + "b\\u99999999999999999999?" + QByteArray(100000, '}') + "c}";
  const RtfParagraphs read = readRtfParagraphs(deep);
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.paragraphs.size(), 1);
  EXPECT_TRUE(read.paragraphs[0].startsWith(QLatin1String("ab")));
  EXPECT_TRUE(read.paragraphs[0].endsWith(QLatin1String("c")));
}

// A cut-off pack keeps every paragraph that ended before the cut, unchanged.
TEST(RtfReader, TruncatedPackKeepsTheParagraphsBeforeTheCut) {
  const QByteArray document = builtInPackDocument(0);
  const QStringList full = readRtfParagraphs(document).paragraphs;
  ASSERT_EQ(full.size(), 440);
  for (qsizetype cut = 5; cut < document.size(); cut += 37) {
    const QByteArray head = document.left(cut);
    const RtfParagraphs read = readRtfParagraphs(head);
    ASSERT_TRUE(read.ok());
    const qsizetype complete = head.count("\\par\r\n");
    ASSERT_GE(read.paragraphs.size(), complete) << "cut at " << cut;
    for (qsizetype i = 0; i < complete; ++i)
      ASSERT_EQ(read.paragraphs[i], full[i]) << "cut at " << cut << ", line " << i;
  }
}

TEST(RtfReader, GarbledPacksNeverFail) {
  const QByteArray document = builtInPackDocument(1);
  QRandomGenerator random(20261214);
  const char kNasty[] = {'{', '}', '\\', '\'', '*', 'u', '-', '9', '\0', '\xff', ' ', 'p'};
  for (int round = 0; round < 300; ++round) {
    QByteArray garbled = document;
    const int edits = 1 + random.bounded(40);
    for (int e = 0; e < edits; ++e) {
      const qsizetype at = random.bounded(static_cast<int>(garbled.size()));
      if (random.bounded(2) == 0)
        garbled[at] = kNasty[random.bounded(static_cast<int>(sizeof kNasty))];
      else
        garbled[at] = static_cast<char>(random.bounded(256));
    }
    const RtfParagraphs read = readRtfParagraphs(garbled);
    if (garbled.startsWith("{\\rtf")) EXPECT_TRUE(read.ok());
    EXPECT_LE(read.paragraphs.size(), garbled.count("\\") + 1);
  }
}

}  // namespace
}  // namespace kv::lang
