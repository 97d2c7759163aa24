#include "LangTestSupport.h"

#include "lang/RtfReader.h"
#include "lang/RtfWriter.h"

#include <gtest/gtest.h>

namespace kv::lang {
namespace {

TEST(LineSource, ReadsNumberedLinesVerbatim) {
  const LineSource source = parseLineSource(
      "\xEF\xBB\xBF# comment\r\n000:Tahoma\r\n001:8\n\n002:  padded  \n003:\n004:a:b\n");
  ASSERT_TRUE(source.ok()) << source.error;
  EXPECT_EQ(source.lines, (std::vector<std::string>{"Tahoma", "8", "  padded  ", "", "a:b"}));
}

TEST(LineSource, MalformedSourcesNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {Case{"0:a\n2:b\n", "line 2 of the source: expected line 1, found 2"},
                        Case{"0:a\nb\n", "line 2 of the source: expected \"number:text\""},
                        Case{"x:a\n", "line 1 of the source: expected \"number:text\""},
                        Case{"1:a\n", "line 1 of the source: expected line 0, found 1"}}) {
    const LineSource source = parseLineSource(c.text);
    EXPECT_EQ(source.error, c.error) << c.text;
  }
}

TEST(RtfWriter, WritesTheEditorLayout) {
  const RtfWriteResult written = writeRtfDocument({"Tahoma", "8"}, 936);
  ASSERT_TRUE(written.ok());
  const std::string& doc = written.document;
  EXPECT_TRUE(doc.starts_with("{\\rtf1\\ansi\\ansicpg936"));
  EXPECT_NE(doc.find("{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
                     "{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"),
            std::string::npos);
  EXPECT_NE(doc.find("{\\colortbl ;\\red0\\green0\\blue0;}"), std::string::npos);
  EXPECT_NE(doc.find("\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs20 Tahoma\\par\r\n8\\par\r\n"),
            std::string::npos);
  EXPECT_TRUE(doc.ends_with(std::string("}\r\n") + '\0'));
}

TEST(RtfWriter, RoundTripsThroughTheReader) {
  const std::vector<std::string> lines = {"Tahoma",
                                          "",
                                          "    章节    ",
                                          "a\\b{c}d",
                                          "tab\there",
                                          "Internet Radio && TV",
                                          "繁體：「檢視」選單",
                                          "€ and ‰",
                                          " lead",
                                          "trail "};
  for (const int codePage : {936, 65001}) {
    const QStringList read = readRtfParagraphs(test::documentOf(lines, codePage)).paragraphs;
    ASSERT_EQ(read.size(), static_cast<qsizetype>(lines.size()) + 1) << codePage;
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(read[static_cast<qsizetype>(i)].toStdString(), lines[i]) << codePage;
    EXPECT_TRUE(read.last().isEmpty());
  }
}

TEST(RtfWriter, RefusesTextTheCodePageCannotHold) {
  struct Case {
    std::vector<std::string> lines;
    int codePage;
    const char* errorStart;
  };
  for (const Case& c : {Case{{"ok", "한글"}, 936, "line 1: code page 936 cannot hold"},
                        Case{{"播放"}, 1252, "line 0: code page 1252 cannot hold"},
                        Case{{"bad \xC3"}, 936, "line 0: code page 936 cannot hold"}}) {
    const RtfWriteResult written = writeRtfDocument(c.lines, c.codePage);
    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(written.error.starts_with(c.errorStart)) << written.error;
    EXPECT_TRUE(written.document.empty());
  }
}

}  // namespace
}  // namespace kv::lang
