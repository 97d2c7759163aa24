/*
 * Builds the appearance page: a language-pack list, a skin list and a preview picture. load fills
 * both lists from the core's pack catalog and skin manager, and shows the preview of the skin in
 * force from the work folder. Choosing another skin runs preview, which asks the skin manager for
 * that skin's preview and remembers the skin's name. restoreWorkFolder later asks the manager to
 * cancel that preview. save writes the pack index, and the skin name only when an entry is
 * selected.
 */
#include "options/widgets/AppearancePage.h"

#include "core/PlayerCore.h"
#include "options/OptionRules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kv::options {

namespace {
constexpr QSize kPreviewSize(240, 150);
}

AppearancePage::AppearancePage(OptionsContext& context, QWidget* parent)
    : OptionsPage(context, parent) {
  QGroupBox* language = addGroup(399);
  packs_ = new QComboBox(language);
  packs_->setObjectName(QStringLiteral("LanguageID"));
  language->layout()->addWidget(packs_);

  QGroupBox* skins = addGroup(163);
  skins_ = new QComboBox(skins);
  skins_->setObjectName(QStringLiteral("ComboBox12"));
  skins->layout()->addWidget(skins_);
  auto* caption = new QLabel(skins);
  texts_.label(caption, 400);
  skins->layout()->addWidget(caption);
  picture_ = new QLabel(skins);
  picture_->setObjectName(QStringLiteral("SkinPreview"));
  picture_->setFixedSize(kPreviewSize);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFrameShape(QFrame::StyledPanel);
  skins->layout()->addWidget(picture_);
  // The stretch keeps both groups at the top of the page.
  static_cast<QVBoxLayout*>(layout())->addStretch();
  connect(skins_, &QComboBox::currentIndexChanged, this, &AppearancePage::preview);
}

void AppearancePage::load(const OptionValues& values) {
  OptionsPage::load(values);
  const lang::PackCatalog& catalog = context_.core.language().catalog();
  packs_->clear();
  for (int id = 0; id < catalog.count(); ++id) packs_->addItem(catalog.name(id));
  // A pack's list index is its stored identifier. A stored value outside the catalog selects
  // nothing, and save then writes -1.
  packs_->setCurrentIndex(dropDownEntryFor(values.number("LanguageID"), catalog.count()));

  // The working folder holds the skin in force: its preview needs no unpacking.
  skin::SkinManager& manager = context_.core.skins();
  // Blocked so that filling and selecting the list does not run preview, which could unpack a skin
  // just because the page was shown.
  const QSignalBlocker quiet(skins_);
  skins_->clear();
  skins_->addItems(manager.names());
  skins_->setCurrentIndex(skinEntryFor(values.text("SkinName"), manager.names()));
  // Nothing has been previewed since this load, so restoreWorkFolder has nothing to cancel until a
  // new choice is made.
  previewed_.clear();
  showPicture(manager.workFile(QStringLiteral("preview.gif")));
}

void AppearancePage::save(OptionValues& values) {
  OptionsPage::save(values);
  values.set("LanguageID", packs_->currentIndex());
  // With no entry chosen (a stored skin that is not listed) the choice stays as it was.
  if (skins_->currentIndex() >= 0) values.set("SkinName", skins_->currentText());
}

void AppearancePage::preview(int entry) {
  // No entry selected: there is nothing to preview.
  if (entry < 0) return;
  const QString name = skins_->itemText(entry);
  skin::SkinManager::Outcome outcome;
  showPicture(context_.core.skins().preview(name, &outcome));
  // The name is remembered even when unpacking failed, so restoreWorkFolder still cancels it.
  previewed_ = name;
  // Only a failed unpack is reported. A preview that needed no unpacking stays silent.
  if (outcome.unpacked && !outcome.result.ok()) context_.warn(outcome.result.error);
}

void AppearancePage::restoreWorkFolder() {
  if (previewed_.isEmpty()) return;
  context_.core.skins().cancelPreview(previewed_);
  previewed_.clear();
}

void AppearancePage::showPicture(const QString& path) {
  QImageReader reader(path);
  // An empty path, or a file that cannot be read as an image, clears the picture.
  const QImage image = path.isEmpty() ? QImage() : reader.read();
  if (image.isNull()) {
    picture_->clear();
    return;
  }
  picture_->setPixmap(QPixmap::fromImage(
      image.scaled(kPreviewSize - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace kv::options
