/*
 * Joins the cue list, the display step and the style to Qt signals. Each tick or size change runs
 * the display, and apply turns its DisplayUpdate into fontSizeChanged and textChanged. The style
 * methods change the style, then emit styleChanged. Settings are read at each call rather than
 * kept, so a changed setting counts from the next tick.
 */
#include "subtitles/SubtitleEngine.h"

#include "settings/SettingKeys.h"

namespace kv::subtitles {

namespace keys = kv::settings::keys;

SubtitleEngine::SubtitleEngine(QObject* parent) : QObject(parent) {}

void SubtitleEngine::load(const QString& srtPath) {
  clear();
  // The engine is cleared first, so a missing or unreadable file leaves no cues and a reset
  // display; the load result is not used.
  if (!srtPath.isEmpty()) cues_.load(srtPath);
}

void SubtitleEngine::clear() {
  cues_.clear();
  display_.reset();
}

int SubtitleEngine::sizePreset() const {
  return clampFontSizePreset(settings::read(keys::subtitle::FontSizePresetIndex));
}

void SubtitleEngine::step(int positionSeconds) {
  apply(display_.step(cues_, positionSeconds, settings::read(keys::video::AutoSrt), fullScreen_,
                      sizePreset()));
}

void SubtitleEngine::setFullScreen(bool fullScreen) {
  fullScreen_ = fullScreen;
  // Only the size can change here; the shown text waits for the next tick.
  apply(display_.applyFontSize(fullScreen_, sizePreset()));
}

void SubtitleEngine::loadStyle() {
  loadFontStyle(style_);
  loadAlignment(style_);
  emit styleChanged();
}

void SubtitleEngine::toggleStyle(std::string_view menuItem) {
  subtitles::toggleStyle(menuItem, style_);
  emit styleChanged();
}

void SubtitleEngine::chooseFont(bool useSystemFont, const QString& chosenFont,
                                const QString& systemFont, unsigned color) {
  storeFontChoice(useSystemFont, chosenFont, systemFont, color, style_);
  emit styleChanged();
}

void SubtitleEngine::setAlignment(int tag) {
  subtitles::setAlignment(tag, style_);
  emit styleChanged();
}

void SubtitleEngine::stepFontSize(int tag) {
  // presetFontSize clamps the index it is given, so any value here still picks a table row.
  apply(display_.applyFontSize(fullScreen_, stepFontSizePreset(tag)));
}

void SubtitleEngine::setShown(bool shown) { storeSubtitlesShown(shown); }

void SubtitleEngine::apply(const DisplayUpdate& update) {
  if (update.fontSizeChanged) emit fontSizeChanged(update.fontSize);
  if (update.textChanged) emit textChanged(update.text);
}

}  // namespace kv::subtitles
