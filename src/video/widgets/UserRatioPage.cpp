/*
 * Edits the user's aspect ratio with two spin boxes. They are read from settings whenever the page
 * shows and written back on OK.
 */
#include "video/widgets/UserRatioPage.h"

#include "settings/SettingKeys.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>

namespace kv::video {

namespace keys = kv::settings::keys::video_effects;

namespace {
constexpr int kWidthLine = 287, kHeightLine = 288;
}

UserRatioPage::UserRatioPage(open_dialogs::DialogHost& host)
    : width_(new QDoubleSpinBox(this)), height_(new QDoubleSpinBox(this)) {
  auto* form = new QFormLayout(this);
  // Both boxes share one setup. Their object names match the setting keys, and their labels come
  // from the language lines.
  for (auto [spin, name, line] : {std::tuple{width_, "AspectUserW", kWidthLine},
                                  std::tuple{height_, "AspectUserH", kHeightLine}}) {
    spin->setObjectName(QLatin1String(name));
    spin->setRange(1.0, 20.0);
    spin->setSingleStep(0.1);
    spin->setDecimals(1);
    form->addRow(host.texts().text(new QLabel(this), line), spin);
  }
}

void UserRatioPage::aboutToShow(QDialog& host) {
  width_->setValue(settings::read(keys::AspectUserW));
  height_->setValue(settings::read(keys::AspectUserH));
  // Loaded on each show, so values left by a cancelled edit are replaced by the stored ones.
  host.resize(300, 150);
}

bool UserRatioPage::accept() {
  settings::write(keys::AspectUserW, width_->value());
  settings::write(keys::AspectUserH, height_->value());
  return true;
}

}  // namespace kv::video
