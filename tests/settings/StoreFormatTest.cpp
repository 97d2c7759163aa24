/*
 * Checks the text rules the settings store uses on disk. These cover percent escaping of values
 * and its byte-level inverse, the key@Simple@type@index entry names, and strict parsing and
 * formatting of numbers and booleans. Most table cases are checked in both directions, so escape
 * and unescape must be exact inverses on every listed input. Input that cannot be parsed comes
 * back as a result that tests false, not as a default value.
 */
#include "settings/StoreFormat.h"

#include "platform/LocalBytes.h"

#include <gtest/gtest.h>

using namespace kv::settings::format;

TEST(StoreFormat, EscapesControlCharactersQuotesAndPercent) {
  const struct {
    QString plain;
    QString stored;
  } cases[] = {
      {"plain text", "plain text"},
      {"a\r\nb", "a%0D%0Ab"},
      {"say \"hi\"", "say %22hi%22"},
      {"100%", "100%25"},
      {QString(QChar(0)) + QChar(31) + QChar(127), QString("%00%1F") + QChar(127)},
      {"=;[]@\\'", "=;[]@\\'"},
      {QString::fromUtf8("蓝色水晶"), QString::fromUtf8("蓝色水晶")},
  };
  // Each case is checked both ways: escape must give the stored form, and unescape must give back
  // the plain text exactly.
  for (const auto& c : cases) {
    EXPECT_EQ(escape(c.plain), c.stored);
    EXPECT_EQ(unescape(c.stored), c.plain);
  }
}

// "%XX" stands for a byte, as it did in files of the system code page: an escaped UTF-8
// sequence is its character, a byte that is not UTF-8 stays that byte (and is escaped again).
TEST(StoreFormat, EscapesCarryBytesThatAreNotUtf8) {
  using kv::platform::fromLocalBytes;
  // Each case runs bytes through fromLocalBytes and escape, then back through unescapeBytes and
  // unescape. For example, the lone byte E9 is not valid UTF-8, so it is stored as %E9.
  const struct {
    QByteArray bytes;
    QString stored;
  } cases[] = {
      {"caf\xc3\xa9", QString::fromUtf8("caf\xc3\xa9")},
      {"vid\xe9o", "vid%E9o"},
      {"\xff\xfe%", "%FF%FE%25"},
      {"\xf0\x9f\x93\xa9 mail", QString::fromUtf8("\xf0\x9f\x93\xa9 mail")},  // U+1F4E9: a pair
  };
  for (const auto& c : cases) {
    // The hex of the input names a failing case, since the raw bytes may not print.
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    EXPECT_EQ(escape(fromLocalBytes(c.bytes)), c.stored);
    // unescapeBytes works on the UTF-8 of the stored text and turns each %XX into one byte, so
    // even non-UTF-8 bytes come back exactly.
    EXPECT_EQ(unescapeBytes(c.stored.toUtf8()), c.bytes);
    EXPECT_EQ(unescape(c.stored), fromLocalBytes(c.bytes));
  }
  // An escaped UTF-8 sequence found in a file decodes to its character, though escape does not
  // produce one for these valid characters.
  EXPECT_EQ(unescape("caf%C3%A9"), QString::fromUtf8("caf\xc3\xa9"));
}

TEST(StoreFormat, UnescapeRejectsIncompleteEscapesAndAcceptsLowerCaseHex) {
  EXPECT_EQ(unescape("%0d%0a"), QString("\r\n"));
  // In every rejected input a % is not followed by two hex digits: a lone %, a single digit, a
  // non-hex digit, a % at the end, or a doubled %.
  for (const char* bad : {"%", "%4", "%G0", "abc%", "%%"}) EXPECT_FALSE(unescape(bad)) << bad;
}

TEST(StoreFormat, EntryNamesSplitIntoFields) {
  // An entry name joins the key, the literal Simple, the type and the chunk index with @.
  EXPECT_EQ(entryName("Output", "Integer", 0), "Output@Simple@Integer@0");
  const struct {
    QString name;
    QString key;
    bool simple;
    QString type;
  } cases[] = {
      {"Output@Simple@Integer@0", "Output", true, "Integer"},
      {"Output@Simple@Integer", "Output", true, "Integer"},
      {"Output@Other@Integer@0", "Output", false, "Integer"},
      {"Output@simple@Integer@0", "Output", false, "Integer"},
      {"Output", "Output", false, ""},
      {"@Simple@String@0", "", true, "String"},
  };
  // simple is true only when the second field is exactly "Simple", with case counting. The index
  // may be missing, a bare name has an empty type, and an empty key is accepted.
  for (const auto& c : cases) {
    const EntryFields f = parseEntryName(c.name);
    EXPECT_EQ(f.key, c.key) << c.name.toStdString();
    EXPECT_EQ(f.simple, c.simple) << c.name.toStdString();
    EXPECT_EQ(f.type, c.type) << c.name.toStdString();
  }
}

TEST(StoreFormat, NumbersParseStrictly) {
  // parseInteger trims the spaces around a number and accepts decimal only. 2147483648 is one past
  // the int range and is rejected, as is 0x10.
  EXPECT_EQ(parseInteger("-15"), -15);
  EXPECT_EQ(parseInteger(" 42 "), 42);
  EXPECT_EQ(parseInteger("2147483647"), 2147483647);
  for (const char* bad : {"", "4x", "1.5", "2147483648", "0x10"})
    EXPECT_FALSE(parseInteger(bad)) << bad;
  EXPECT_EQ(parseFloat("16"), 16.0);
  // A comma works as the decimal point too, but only one separator may appear. The NaN and
  // infinity spellings are rejected.
  EXPECT_EQ(parseFloat("-0,25"), -0.25);
  for (const char* bad : {"", "1.2.3", "nan", "inf", "1,000.5"})
    EXPECT_FALSE(parseFloat(bad)) << bad;
  EXPECT_EQ(formatFloat(16), "16");
  // Floats are written with 15 significant digits and no trailing zeros, so 1.7777777777777777
  // becomes 1.77777777777778. Booleans are written as -1 and 0.
  EXPECT_EQ(formatFloat(1.7777777777777777), "1.77777777777778");
  EXPECT_EQ(formatBool(true), "-1");
  EXPECT_EQ(formatBool(false), "0");
}
