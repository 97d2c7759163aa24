#include "navigation/Cea608Decoder.h"

#include <QStringList>

#include <algorithm>

namespace kv::navigation {

namespace {

// The standard characters that differ from ASCII.
char16_t standardCharacter(std::uint8_t c) {
  switch (c) {
    case 0x2A: return u'\u00E1';
    case 0x5C: return u'\u00E9';
    case 0x5E: return u'\u00ED';
    case 0x5F: return u'\u00F3';
    case 0x60: return u'\u00FA';
    case 0x7B: return u'\u00E7';
    case 0x7C: return u'\u00F7';
    case 0x7D: return u'\u00D1';
    case 0x7E: return u'\u00F1';
    case 0x7F: return u'\u2588';
    default: return char16_t(c);
  }
}

// Special characters: 0x11 then 0x30..0x3F.
constexpr char16_t kSpecial[16] = {u'\u00AE', u'\u00B0', u'\u00BD', u'\u00BF', u'\u2122', u'\u00A2',
                                   u'\u00A3', u'\u266A', u'\u00E0', u' ',      u'\u00E8', u'\u00E2',
                                   u'\u00EA', u'\u00EE', u'\u00F4', u'\u00FB'};
// Extended characters: 0x12 then 0x20..0x3F (Spanish, French, misc.), 0x13 then 0x20..0x3F
// (Portuguese, German, Danish). Each replaces the character before it.
constexpr char16_t kExtended12[32] = {
    u'\u00C1', u'\u00C9', u'\u00D3', u'\u00DA', u'\u00DC', u'\u00FC', u'\u2018', u'\u00A1',
    u'*',      u'\'',     u'\u2014', u'\u00A9', u'\u2120', u'\u2022', u'\u201C', u'\u201D',
    u'\u00C0', u'\u00C2', u'\u00C7', u'\u00C8', u'\u00CA', u'\u00CB', u'\u00EB', u'\u00CE',
    u'\u00CF', u'\u00EF', u'\u00D4', u'\u00D9', u'\u00F9', u'\u00DB', u'\u00AB', u'\u00BB'};
constexpr char16_t kExtended13[32] = {
    u'\u00C3', u'\u00E3', u'\u00CD', u'\u00CC', u'\u00EC', u'\u00D2', u'\u00F2', u'\u00D5',
    u'\u00F5', u'{',      u'}',      u'\\',     u'^',      u'_',      u'|',      u'~',
    u'\u00C4', u'\u00E4', u'\u00D6', u'\u00F6', u'\u00DF', u'\u00A5', u'\u00A4', u'\u2502',
    u'\u00C5', u'\u00E5', u'\u00D8', u'\u00F8', u'\u250C', u'\u2510', u'\u2514', u'\u2518'};

// Rows (0-based) of the preamble address codes, by the first byte's low three bits and the
// second byte's 0x20 bit.
constexpr int kPacRows[8][2] = {{10, 10}, {0, 1}, {2, 3}, {11, 12},
                                {13, 14}, {4, 5}, {6, 7}, {8, 9}};

}  // namespace

void Cea608Decoder::clear(Grid& grid) {
  for (auto& row : grid) row.fill(u' ');
}

void Cea608Decoder::reset() {
  clear(shown_);
  clear(hidden_);
  mode_ = Mode::PopOn;
  rollRows_ = 2;
  row_ = kRows - 1;
  column_ = 0;
  ours_ = true;
  lastControl_ = 0;
}

bool Cea608Decoder::feedCcData(std::span<const std::uint8_t> triplets) {
  bool changed = false;
  for (std::size_t i = 0; i + 3 <= triplets.size(); i += 3) {
    const std::uint8_t header = triplets[i];
    const bool valid = header & 0x04;
    const int type = header & 0x03;
    if (valid && type == 0) changed |= feed(triplets[i + 1], triplets[i + 2]);
  }
  return changed;
}

bool Cea608Decoder::feed(std::uint8_t first, std::uint8_t second) {
  const std::uint8_t b1 = first & 0x7F, b2 = second & 0x7F;
  if (b1 == 0 && b2 == 0) return false;  // padding
  if (b1 >= 0x10 && b1 <= 0x1F) {
    const std::uint16_t code = std::uint16_t(b1 << 8 | b2);
    // A control code is sent twice; the second copy is dropped (a third counts again).
    if (code == lastControl_) {
      lastControl_ = 0;
      return false;
    }
    lastControl_ = code;
    return control(b1, b2);
  }
  lastControl_ = 0;
  if (!ours_ || b1 < 0x20) return false;
  bool changed = put(standardCharacter(b1));
  if (b2 >= 0x20) changed |= put(standardCharacter(b2));
  return changed;
}

bool Cea608Decoder::control(std::uint8_t b1, std::uint8_t b2) {
  // Bit 0x08 of the first byte selects the second data channel (CC2): not ours.
  const bool channelTwo = b1 & 0x08;
  const std::uint8_t c1 = b1 & 0x17;
  if (b2 >= 0x40) {  // a preamble address code: row and indent
    ours_ = !channelTwo;
    if (!ours_) return false;
    const int row = kPacRows[c1 & 0x07][(b2 & 0x20) ? 1 : 0];
    if (mode_ == Mode::RollUp && row != row_) {
      // The roll-up window moves with its base row.
      Grid moved;
      clear(moved);
      for (int k = 0; k < rollRows_; ++k)
        if (row_ - k >= 0 && row - k >= 0)
          moved[std::size_t(row - k)] = shown_[std::size_t(row_ - k)];
      shown_ = moved;
    }
    row_ = row;
    column_ = (b2 & 0x10) ? ((b2 & 0x0E) >> 1) * 4 : 0;
    return mode_ == Mode::RollUp;
  }
  if (channelTwo) {
    ours_ = false;
    return false;
  }
  if ((c1 == 0x14 || c1 == 0x15) && b2 >= 0x20 && b2 <= 0x2F) return miscControl(b2);
  if (!ours_) return false;
  if (c1 == 0x17 && b2 >= 0x21 && b2 <= 0x23) {  // tab offsets
    column_ = std::min(kColumns - 1, column_ + (b2 - 0x20));
    return false;
  }
  if (c1 == 0x11 && b2 >= 0x30 && b2 <= 0x3F) return put(kSpecial[b2 - 0x30]);
  if (c1 == 0x11 && b2 >= 0x20 && b2 <= 0x2F) return put(u' ');  // a mid-row style change
  if ((c1 == 0x12 || c1 == 0x13) && b2 >= 0x20 && b2 <= 0x3F) {
    const char16_t c = (c1 == 0x12 ? kExtended12 : kExtended13)[b2 - 0x20];
    backspace();  // the standard character sent before it for older decoders
    return put(c);
  }
  return false;
}

bool Cea608Decoder::miscControl(std::uint8_t code) {
  ours_ = true;
  switch (code) {
    case 0x20:  // resume caption loading
      mode_ = Mode::PopOn;
      return false;
    case 0x21: return backspace();
    case 0x24: {  // delete to end of row
      Grid& grid = target();
      bool changed = false;
      for (int c = column_; c < kColumns; ++c) {
        changed |= grid[row_][c] != u' ';
        grid[row_][c] = u' ';
      }
      return changed && mode_ != Mode::PopOn;
    }
    case 0x25:
    case 0x26:
    case 0x27: {  // roll-up captions, 2 to 4 rows
      const bool wasRollUp = mode_ == Mode::RollUp;
      mode_ = Mode::RollUp;
      rollRows_ = code - 0x25 + 2;
      column_ = 0;
      if (!wasRollUp) {
        row_ = kRows - 1;
        const bool had = !text().isEmpty();
        clear(shown_);
        clear(hidden_);
        return had;
      }
      return false;
    }
    case 0x29:  // resume direct captioning
      mode_ = Mode::PaintOn;
      return false;
    case 0x2A:
    case 0x2B:  // text mode: what follows is not captions
      ours_ = false;
      return false;
    case 0x2C: {  // erase displayed memory
      const bool had = !text().isEmpty();
      clear(shown_);
      return had;
    }
    case 0x2D:  // carriage return
      if (mode_ != Mode::RollUp) return false;
      rollUp();
      column_ = 0;
      return true;
    case 0x2E:  // erase non-displayed memory
      clear(hidden_);
      return false;
    case 0x2F:  // end of caption: the loaded caption shows
      std::swap(shown_, hidden_);
      mode_ = Mode::PopOn;
      return true;
    default: return false;  // flash on, alarm codes
  }
}

void Cea608Decoder::rollUp() {
  const int top = std::max(0, row_ - rollRows_ + 1);
  for (int r = top; r < row_; ++r) shown_[r] = shown_[r + 1];
  shown_[row_].fill(u' ');
  for (int r = 0; r < top; ++r) shown_[r].fill(u' ');
}

bool Cea608Decoder::put(char16_t character) {
  if (!ours_) return false;
  Grid& grid = target();
  grid[row_][column_] = character;
  if (column_ < kColumns - 1) ++column_;
  return mode_ != Mode::PopOn;
}

bool Cea608Decoder::backspace() {
  if (column_ == 0) return false;
  --column_;
  target()[row_][column_] = u' ';
  return mode_ != Mode::PopOn;
}

QString Cea608Decoder::text() const {
  QStringList rows;
  for (const auto& row : shown_) {
    QString line = QString::fromUtf16(row.data(), kColumns);
    while (!line.isEmpty() && (line.back() == QLatin1Char(' ') || line.back() == QChar(0)))
      line.chop(1);
    if (!line.isEmpty()) rows << line;
  }
  return rows.join(QLatin1Char('\n'));
}

}  // namespace kv::navigation
