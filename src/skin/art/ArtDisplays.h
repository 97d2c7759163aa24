#pragma once
// The control panel's switch displays of the shipped skins: the codes the player writes into
// "MuteType", "RepeatType", "ChannelType" and "MediaType" (and their "_U" twins), and the
// picture shown for each code, drawn as LCD frames side by side in one strip per display.

#include "ArtLayout.h"
#include "ArtStyle.h"

#include <QImage>
#include <QSize>
#include <QStringView>

#include <span>

namespace kv::skin::art {

// Lit like a segment that is on, dim, or dim and struck out in red.
enum class Shade { Lit, Dim, StruckOut };

struct DisplayFrame {
  const char* value;  // the text that selects this frame
  Glyph glyph;
  const char* label;  // nullptr: the glyph alone, centred
  Shade shade;
};

struct SwitchDisplay {
  const char* area;     // name in the normal layout; the advanced layout adds "_U"
  const char* picture;  // file of the frame strip in the package
  std::span<const DisplayFrame> frames;
};

// The value a display shows before the program writes one, or while it writes a text it has no
// frame for: the first frame, left blank. The program never writes it.
inline constexpr const char* kBlankValue = "-";

std::span<const SwitchDisplay> switchDisplays();
const SwitchDisplay* switchDisplayFor(QStringView areaName);  // "RepeatType_U" finds "RepeatType"

// The strip of frames, each `frame` in size, in the order of `display.frames`.
QImage paintSwitchFrames(const SwitchDisplay& display, QSize frame, const Style& style);

}  // namespace kv::skin::art
