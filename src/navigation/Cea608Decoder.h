#pragma once
// Line-21 closed captions (CEA-608, channel CC1) as a DVD carries them in its video's user data:
// byte pairs in, the caption text on screen out. Pop-on, roll-up and paint-on captions, the
// preamble address codes (row and indent), tab offsets, and the standard, special and extended
// characters; styles (colours, italics, underline, flash) are not drawn. Bytes of any value are
// taken: a pair that makes no sense is dropped. Platform-free.

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace kv::navigation {

class Cea608Decoder {
 public:
  static constexpr int kRows = 15;
  static constexpr int kColumns = 32;

  Cea608Decoder() { reset(); }

  // One pair of field 1 (parity bits included). True when the text on screen changed.
  bool feed(std::uint8_t first, std::uint8_t second);
  // CEA-708 cc_data triplets (as GStreamer's caption meta carries them): the valid field-1
  // pairs in order. True when the text on screen changed.
  bool feedCcData(std::span<const std::uint8_t> triplets);
  // The rows on screen, top to bottom, without their trailing spaces; empty rows left out.
  QString text() const;
  void reset();

 private:
  enum class Mode { PopOn, RollUp, PaintOn };
  using Grid = std::array<std::array<char16_t, kColumns>, kRows>;

  bool control(std::uint8_t c1, std::uint8_t c2);
  bool miscControl(std::uint8_t code);
  bool put(char16_t character);
  bool backspace();
  Grid& target() { return mode_ == Mode::PopOn ? hidden_ : shown_; }
  static void clear(Grid& grid);
  void rollUp();

  Grid shown_{};
  Grid hidden_{};
  Mode mode_ = Mode::PopOn;
  int rollRows_ = 2;
  int row_ = kRows - 1;
  int column_ = 0;
  bool ours_ = true;               // the last control code was for CC1 (captions, not text mode)
  std::uint16_t lastControl_ = 0;  // controls come twice; the repeat is dropped
};

}  // namespace kv::navigation
