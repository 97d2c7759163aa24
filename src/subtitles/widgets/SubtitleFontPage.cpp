/*
 * Provides the dialog page for choosing the subtitle font and colour. The constructor builds the
 * check box, font list and colour list. aboutToShow presets them from the engine's current style
 * and the SysFont setting each time the page appears, and accept hands the choice to the engine.
 * Colours are kept in the list as 0x00BBGGRR item data, and colorEntry adds any colour that is not
 * already listed.
 */
#include "subtitles/widgets/SubtitleFontPage.h"

#include "settings/SettingKeys.h"
#include "subtitles/SubtitleEngine.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>

#include <array>

namespace kv::subtitles {

namespace {

// Text numbers passed to host.texts().text to label the system-font box, the font list and the
// colour list.
constexpr int kSystemFontLine = 294, kFontNameLine = 297, kFontColorLine = 298;

// The sixteen standard colours of a colour list, as 0x00BBGGRR.
// clang-format off
constexpr std::array<unsigned, 16> kStandardColors{
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
// clang-format on

QColor toQColor(unsigned bgr) {
  // Red is the low byte, so 0x0000FF gives pure red.
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

}  // namespace

SubtitleFontPage::SubtitleFontPage(open_dialogs::DialogHost& host, SubtitleEngine& engine)
    : engine_(engine),
      systemFont_(new QCheckBox(this)),
      fonts_(new QFontComboBox(this)),
      colors_(new QComboBox(this)) {
  systemFont_->setObjectName(QStringLiteral("SystemFontBox"));
  fonts_->setObjectName(QStringLiteral("FontNameList"));
  colors_->setObjectName(QStringLiteral("FontColorList"));
  host.texts().text(systemFont_, kSystemFontLine);
  // Standard colours are added first, so they take indexes 0..15 in table order. findData prevents
  // duplicates.
  for (unsigned color : kStandardColors) colorEntry(color);
  auto* form = new QFormLayout(this);
  form->addRow(systemFont_);
  form->addRow(host.texts().text(new QLabel(this), kFontNameLine), fonts_);
  form->addRow(host.texts().text(new QLabel(this), kFontColorLine), colors_);
  // Keeps the font list disabled while the system-font box is set.
  connect(systemFont_, &QCheckBox::toggled, fonts_, [this](bool on) { fonts_->setEnabled(!on); });
}

int SubtitleFontPage::colorEntry(unsigned color) {
  color &= 0xFFFFFFu;
  // Looks up by the masked value, so a colour with stray high bits finds the same entry.
  const int found = colors_->findData(color);
  if (found >= 0) return found;
  const QColor shown = toQColor(color);
  QPixmap swatch(16, 16);
  swatch.fill(shown);
  // The label is the upper-case #RRGGBB name, so 0x0000FF shows as "#FF0000".
  colors_->addItem(QIcon(swatch), shown.name(QColor::HexRgb).toUpper(), color);
  return colors_->count() - 1;
}

void SubtitleFontPage::aboutToShow(QDialog& host) {
  const SubtitleStyle& shown = engine_.style();
  const bool useSystem = settings::read(settings::keys::subtitle::SysFont);
  systemFont_->setChecked(useSystem);
  fonts_->setEnabled(!useSystem);
  // The font list shows the style's font even while the system font is in use, so clearing the box
  // starts from the current face.
  fonts_->setCurrentFont(QFont(shown.fontName));
  colors_->setCurrentIndex(colorEntry(shown.fontColor));
  host.resize(360, 170);
}

bool SubtitleFontPage::accept() {
  // The engine receives both the system family and the list's family, and uses the system family
  // when the box is set.
  const QString systemFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  engine_.chooseFont(systemFont_->isChecked(), fonts_->currentFont().family(), systemFamily,
                     colors_->currentData().toUInt());
  // Always true, so the host treats the page's input as accepted.
  return true;
}

}  // namespace kv::subtitles
