/*
 * Bridges the subtitle menu commands and the font page to the stored "Subtitle" settings and a
 * SubtitleStyle value. Each command first writes its setting and then reloads the style from the
 * settings, so the style is always rebuilt from what is stored rather than patched field by field.
 * The check-mark queries read the settings directly, not the style.
 */
#include "subtitles/SubtitleStyle.h"

#include "subtitles/SubtitleDisplay.h"

#include <algorithm>

namespace kv::subtitles {

namespace keys = settings::keys::subtitle;
using settings::read;
using settings::write;

namespace {

// Keeps only the low 24 bits of the stored int, so a negative or oversized value still gives a
// 0x00BBGGRR colour; for example, a stored -1 becomes 0xFFFFFF.
unsigned colorValue(int stored) { return static_cast<unsigned>(stored) & 0xFFFFFFu; }

// Linear search of kStyleToggles by exact menu item name; returns null when no entry matches,
// which both callers treat as "not a toggle".
const StyleToggle* findToggle(std::string_view menuItem) {
  const auto it = std::find_if(kStyleToggles.begin(), kStyleToggles.end(),
                               [&](const StyleToggle& t) { return t.menuItem == menuItem; });
  return it == kStyleToggles.end() ? nullptr : &*it;
}

}  // namespace

void loadFontStyle(SubtitleStyle& style) {
  style.bold = read(keys::Bold);
  style.italic = read(keys::Italic);
  style.fontName = read(keys::FontName);
  style.fontColor = colorValue(read(keys::FontColor));
  style.outline = read(keys::Outline);
  style.antiAliased = read(keys::AntiAliased);
  style.gradient = read(keys::Gradual);
  const int mode = read(keys::GradualMode);
  if (mode >= 0 && mode <= static_cast<int>(GradientDirection::CenterToTopBottom))
    style.gradientDirection = static_cast<GradientDirection>(mode);
  style.gradientStart = colorValue(read(keys::StartColor));
  style.gradientEnd = colorValue(read(keys::EndColor));
}

void loadAlignment(SubtitleStyle& style) {
  const int align = read(keys::Align);
  if (align >= 0 && align <= static_cast<int>(TextAlign::Right))
    style.align = static_cast<TextAlign>(align);
}

bool toggleStyle(std::string_view menuItem, SubtitleStyle& style) {
  const StyleToggle* toggle = findToggle(menuItem);
  if (!toggle) return false;
  // Inverts the stored value, then reloads the whole font style, so the style matches the settings
  // in every field and not only in the toggled one.
  write(toggle->key, !read(toggle->key));
  loadFontStyle(style);
  return true;
}

bool isStyleChecked(std::string_view menuItem) {
  const StyleToggle* toggle = findToggle(menuItem);
  return toggle && read(toggle->key);
}

void setAlignment(int tag, SubtitleStyle& style) {
  // Tags 1..3 map to Align 0..2. A tag outside that range is still written, but loadAlignment then
  // leaves the style's alignment as it was.
  write(keys::Align, tag - 1);
  loadAlignment(style);
}

int checkedArrangeTag() {
  const int align = read(keys::Align);
  // The inverse of setAlignment: stored 0..2 gives tag 1..3, so Align 2 (Right) checks tag 3.
  // Anything else checks no item.
  return align >= 0 && align <= 2 ? align + 1 : 0;
}

int stepFontSizePreset(int tag) {
  constexpr int kLargest = static_cast<int>(kFontSizePresets.size()) - 1;
  // The stored index is clamped before stepping, so a damaged value still steps from a valid
  // preset. At the largest preset, tag 1 stays there; at 0, tag 2 stays at 0.
  int index = clampFontSizePreset(read(keys::FontSizePresetIndex));
  switch (tag) {
    case 1: index = std::min(index + 1, kLargest); break;
    case 2: index = std::max(index - 1, 0); break;
    case 3: index = kDefaultFontSizePreset; break;
    // Any other tag writes back the clamped index unchanged, which also repairs an out-of-range
    // stored value.
    default: break;
  }
  write(keys::FontSizePresetIndex, index);
  return index;
}

void storeFontChoice(bool useSystemFont, const QString& chosenFont, const QString& systemFont,
                     unsigned color, SubtitleStyle& style) {
  // Masked the same way colorValue masks on reading, so a colour round-trips unchanged through the
  // settings.
  write(keys::FontColor, static_cast<int>(color & 0xFFFFFFu));
  write(keys::FontName, useSystemFont ? systemFont : chosenFont);
  write(keys::SysFont, useSystemFont);
  loadFontStyle(style);
}

void storeSubtitlesShown(bool checked) { write(keys::Display, checked); }

}  // namespace kv::subtitles
