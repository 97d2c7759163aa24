/*
 * Wires the subtitles into the feature registry. It registers the menu commands against the core's
 * subtitle engine, a factory for the font dialog page, and a "subtitle-font" command bound to
 * "SubEffect_1" that opens the page.
 */
#include "subtitles/widgets/SubtitleFeature.h"

#include "subtitles/SubtitleCommands.h"
#include "subtitles/widgets/SubtitleFontPage.h"

namespace kv::subtitles {

void registerSubtitleFeature(core::FeatureRegistry& features) {
  SubtitleEngine& engine = features.core().subtitles();
  registerSubtitleCommands(features.commands(), engine);
  // The factory holds a reference to the engine, so every page it creates works on that same
  // engine.
  features.addDialogPage(open::DialogMode::SubtitleFont, [&engine](open_dialogs::DialogHost& host) {
    return new SubtitleFontPage(host, engine);
  });
  features.commands().add(
      QStringLiteral("subtitle-font"), {QStringLiteral("SubEffect_1")},
      [&features](int) { features.showDialogPage(open::DialogMode::SubtitleFont); });
}

}  // namespace kv::subtitles
