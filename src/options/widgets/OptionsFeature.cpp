#include "options/widgets/OptionsFeature.h"

#include "desktop/DesktopRegistration.h"

#include "options/widgets/OptionsDialog.h"
#include "settings/SettingKeys.h"
#include "skin/SkinCatalog.h"

#include <QPointer>

#include <memory>

namespace kv::options {

namespace keys = kv::settings::keys;

void applyChangedOptions(core::FeatureRegistry& features) {
  core::PlayerCore& core = features.core();
  const int language = settings::read(keys::appearance::LanguageID);
  if (language != settings::read(keys::appearance::LanguageIDDB))
    core.language().switchLanguage(language);
  const QString skin = settings::read(keys::appearance::SkinName);
  if (skin::resolveSkinName(skin) !=
      skin::resolveSkinName(settings::read(keys::appearance::SkinNameDB)))
    core.switchSkin(skin);
  core.language().applyJumpCaptions();
  features.reloadWindowOptions();
  core.subtitles().loadStyle();
  core.refresh();
  // The file-type page's choice in force at once, not only at the next start.
  desktop::registerWithDesktop();
}

void registerOptionsFeature(core::FeatureRegistry& features) {
  // Made when first asked for, over the main window, and kept for the run.
  auto dialog = std::make_shared<QPointer<OptionsDialog>>();
  features.commands().add(
      QStringLiteral("options"), {QStringLiteral("Configure1")}, [&features, dialog](int) {
        if (!*dialog) {
          QWidget* video = features.videoWindow();
          *dialog = new OptionsDialog(features.core(), video ? video->window() : nullptr);
        }
        if ((*dialog)->run()) applyChangedOptions(features);
      });
}

}  // namespace kv::options
