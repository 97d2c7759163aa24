// Line-21 captions: pop-on, roll-up and paint-on captions, positions, characters, and bytes that
// make no sense.
#include "navigation/Cea608Decoder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kv::navigation {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Feeds pairs, control codes twice as encoders send them.
bool feed(Cea608Decoder& d, const Pairs& pairs) {
  bool changed = false;
  for (auto [a, b] : pairs) {
    changed |= d.feed(std::uint8_t(a), std::uint8_t(b));
    if (a >= 0x10 && a <= 0x1F) changed |= d.feed(std::uint8_t(a), std::uint8_t(b));
  }
  return changed;
}

Pairs text(const std::string& s) {
  Pairs out;
  for (std::size_t i = 0; i < s.size(); i += 2)
    out.push_back({s[i], i + 1 < s.size() ? s[i + 1] : 0});
  return out;
}

Pairs operator+(Pairs a, const Pairs& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Pairs kLoad{{0x14, 0x20}};            // resume caption loading
const Pairs kEnd{{0x14, 0x2F}};             // end of caption
const Pairs kRow15{{0x14, 0x70}};           // preamble: row 15, column 0
const Pairs kRow14Indent8{{0x14, 0x54}};    // row 14, indent 8
const Pairs kRollUp2{{0x14, 0x25}};         // roll-up, 2 rows
const Pairs kCarriageReturn{{0x14, 0x2D}};  // carriage return
const Pairs kEraseShown{{0x14, 0x2C}};

TEST(Cea608Decoder, APopOnCaptionShowsAtItsEndAndStaysUntilErased) {
  Cea608Decoder d;
  EXPECT_FALSE(feed(d, kLoad + kRow15 + text("HELLO")));
  EXPECT_EQ(d.text(), QString());  // loaded, not shown yet
  EXPECT_TRUE(feed(d, kEnd));
  EXPECT_EQ(d.text(), QStringLiteral("HELLO"));
  // The next caption loads behind it and replaces it at its end; rows keep their places.
  feed(d, kLoad + kRow14Indent8 + text("TOP") + kRow15 + text("BOTTOM"));
  EXPECT_EQ(d.text(), QStringLiteral("HELLO"));
  feed(d, kEnd);
  EXPECT_EQ(d.text(), QStringLiteral("        TOP\nBOTTOM"));
  EXPECT_TRUE(feed(d, kEraseShown));
  EXPECT_EQ(d.text(), QString());
}

TEST(Cea608Decoder, RollUpCaptionsScrollWithinTheirRows) {
  Cea608Decoder d;
  feed(d, kRollUp2 + kRow15 + text("ONE"));
  EXPECT_EQ(d.text(), QStringLiteral("ONE"));
  feed(d, kCarriageReturn + text("TWO"));
  EXPECT_EQ(d.text(), QStringLiteral("ONE\nTWO"));
  feed(d, kCarriageReturn + text("THREE"));
  EXPECT_EQ(d.text(), QStringLiteral("TWO\nTHREE"));  // two rows only
}

TEST(Cea608Decoder, CharactersControlsAndChannels) {
  Cea608Decoder d;
  // Paint-on: characters show as they come; special, extended and substituted characters.
  feed(d, Pairs{{0x14, 0x29}} + kRow15 + text("A") + Pairs{{0x11, 0x37}} +  // a music note
              text("e") + Pairs{{0x12, 0x21}} +                             // É replaces the e
              Pairs{{0x7E, 0x2A}});                                         // ñ á
  EXPECT_EQ(d.text(), QString::fromUtf8("A♪Éñá"));
  // A repeated control code counts once; backspace and tab offsets move the cursor.
  feed(d, Pairs{{0x14, 0x21}});
  EXPECT_EQ(d.text(), QString::fromUtf8("A♪Éñ"));
  // Parity bits are ignored; a pair for channel 2 and what follows it is not ours.
  d.feed(0x94, 0xA1);  // backspace with its parity bits
  d.feed(0x94, 0xA1);
  EXPECT_EQ(d.text(), QString::fromUtf8("A♪É"));
  feed(d, Pairs{{0x1C, 0x70}} + text("XY"));
  EXPECT_EQ(d.text(), QString::fromUtf8("A♪É"));
}

TEST(Cea608Decoder, CcDataTripletsFeedOnlyValidFieldOnePairs) {
  Cea608Decoder d;
  feed(d, kLoad + kRow15 + text("OK"));
  const std::uint8_t triplets[] = {0xFD, 0x14, 0x2F,  // field 2: not ours
                                   0xF8, 0x14, 0x2F,  // not valid
                                   0xFC, 0x14, 0x2F,  // end of caption, field 1
                                   0xFC};             // a cut triplet
  EXPECT_TRUE(d.feedCcData(triplets));
  EXPECT_EQ(d.text(), QStringLiteral("OK"));
}

TEST(Cea608Decoder, AnyBytesKeepTheGridWithinItsBounds) {
  Cea608Decoder d;
  std::mt19937 random(608);
  for (int i = 0; i < 200000; ++i) {
    d.feed(std::uint8_t(random()), std::uint8_t(random()));
    if (i % 1000 == 0) {
      const QStringList rows = d.text().split(QLatin1Char('\n'));
      EXPECT_LE(rows.size(), Cea608Decoder::kRows);
      for (const QString& row : rows) EXPECT_LE(row.size(), Cea608Decoder::kColumns);
    }
  }
}

}  // namespace
}  // namespace kv::navigation
