#include "platform/LocalBytes.h"

#include <gtest/gtest.h>

using namespace kv::platform;

// Every byte string comes back whole; valid UTF-8 decodes as Qt decodes it, and each byte
// outside it is one escaped byte, whatever the kind of damage.
TEST(LocalBytes, AnyBytesRoundTripAndValidUtf8DecodesAsUsual) {
  const struct {
    QByteArray bytes;
    int escaped;  // bytes outside UTF-8
  } cases[] = {
      {"", 0},
      {"/home/user/film.mkv", 0},
      {"\xe6\xa0\x87\xe5\x87\x86\xe7\x95\x8c\xe9\x9d\xa2", 0},  // Chinese
      {"\xf0\x9f\x93\xa9\xf0\x9f\x8e\xac", 0},  // U+1F4E9, U+1F3AC: low surrogates DCE9, DFAC
      {"vid\xe9o", 1},                          // Latin-1
      {"\xc3", 1},                              // cut short at the end
      {"\xe6\xa0", 2},                          // cut short at the end
      {"\xc0\xaf", 2},                          // overlong '/'
      {"\xed\xa0\x80", 3},                      // a surrogate written as UTF-8
      {"\xf4\x90\x80\x80", 4},                  // above U+10FFFF
      {"\x80\xbf", 2},                          // continuation bytes alone
      {"a\xff"
       "b\xfe"
       "c\xc3\xa9",
       2},
      {QByteArray("nul\0in\xe9", 7), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    const QString text = fromLocalBytes(c.bytes);
    EXPECT_EQ(toLocalBytes(text), c.bytes);
    int escaped = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
      escaped += isEscapedByte(text[i]) && !(i > 0 && text[i - 1].isHighSurrogate());
    EXPECT_EQ(escaped, c.escaped);
    EXPECT_EQ(holdsEscapedBytes(text), c.escaped > 0);
    if (c.escaped == 0) EXPECT_EQ(text, QString::fromUtf8(c.bytes));
  }
}
