#pragma once
// Our skin file (".fsk"): what one skinned window looks like and where its named areas are.
// An INI text; docs/SKINS.md describes every key for skin designers. Pictures are named
// relative to the skin file's folder (the skin working folder).

#include "platform/Result.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace kv::skin {

enum class AreaKind { Button, TwoState, Slider, Text, Switch, Client };

// Pictures of one layout: the window without areas, and the look of the areas per state. An
// area's look in a state is the same rectangle cut from that state's picture.
struct LayoutPictures {
  QString base;      // "Picture": background, also under hidden areas
  QString normal;    // "Normal": areas at rest (default: base)
  QString hover;     // "Hover": the area under the mouse (default: normal)
  QString down;      // "Down": pressed areas, two-state buttons that are on, slider fill
  QString disabled;  // "Disabled": disabled areas (default: normal)
};

struct SkinLayout {
  QSize size;
  LayoutPictures pictures;
  std::vector<QRect> dragRects;  // where dragging moves the window ("Drag", "x y w h | ...")
};

enum Anchor : std::uint8_t { AnchorLeft = 1, AnchorRight = 2, AnchorTop = 4, AnchorBottom = 8 };

struct AreaSpec {
  QString name;
  int layout = 0;  // 0: the normal layout, 1: the advanced layout
  QRect rect;      // in the layout's design size
  AreaKind kind = AreaKind::Button;
  std::uint8_t anchors = AnchorLeft | AnchorTop;
  // Slider
  int minimum = 0, maximum = 100;
  bool vertical = false;
  bool fill = false;    // the part before the thumb shows the "Down" picture
  QString thumb;        // picture with thumbFrames frames side by side (normal hover down
  int thumbFrames = 1;  // disabled)
  // Text
  QString fontFamily;  // empty: the window's font
  int fontPixels = 0;  // 0: the window's size
  bool bold = false;
  std::uint32_t color = 0;  // 0xAARRGGBB; 0: the window's colour
  int align = -1;           // -1 left, 0 centre, 1 right
  QString text;             // initial text
  // Switch
  QString frames;  // picture with frameCount frames side by side
  int frameCount = 1;
  QStringList values;  // the text of each frame (e.g. "0 1"); empty: the value picks
};

struct MenuStyle {
  std::uint32_t background = 0xfff0f0f0, text = 0xff202020, selected = 0xff3060c0,
                selectedText = 0xffffffff, border = 0xff808080, disabledText = 0xff909090;
};
struct TooltipStyle {
  std::uint32_t background = 0xffffffe0, text = 0xff000000, border = 0xff606060;
};

struct SkinFileSpec {
  std::vector<SkinLayout> layouts;                // [0] normal, [1] advanced (optional)
  std::optional<std::uint32_t> transparentColor;  // 0xffRRGGBB pixels are outside the window
  bool resizable = false;
  QMargins margins;  // nine-slice borders of a resizable window
  QSize minimumSize;
  QString title;
  QString fontFamily = QStringLiteral("WenQuanYi Micro Hei");
  int fontPixels = 12;
  std::uint32_t textColor = 0xff000000;
  std::uint32_t clientColor = 0xffffffff;  // fill of a dialog's content
  std::vector<AreaSpec> areas;             // in file order; later areas lie on top
  MenuStyle menu;
  TooltipStyle tooltip;

  const AreaSpec* area(const QString& name) const;
  QStringList areaNames(int layout) const;
};

// Reads a skin file. Fails (with the reason) when it lacks a size or a picture entry, or names a
// layout or kind it does not know.
Result<SkinFileSpec> readSkinFile(const QString& path);

// Colours are written "#rrggbb" (or "#aarrggbb").
std::optional<std::uint32_t> parseColor(const QString& text);

}  // namespace kv::skin
