/*
 * Implements a tool button that shows a colour swatch and pops up a menu of sixteen fixed colours,
 * plus an entry that opens a colour dialog. Colours are held as 0x00BBGGRR integers, and colourOf
 * and bgrOf convert between that form and QColor. Clicking a grid cell or accepting the dialog
 * stores the colour, repaints the button's icon and emits colourChosen. Calling setColour alone
 * emits nothing.
 */
#include "options/widgets/ColourButton.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>

namespace kv::options {

namespace {

// The plain colours of the grid, 0x00BBGGRR: the sixteen of the classic palette.
constexpr unsigned kGridColours[] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};
constexpr int kSwatch = 16;

QIcon swatch(unsigned bgr, QSize size) {
  QPixmap picture(size);
  picture.fill(colourOf(bgr));
  QPainter painter(&picture);
  painter.setPen(Qt::gray);
  // Shrinking the rectangle by one pixel keeps the grey border's right and bottom edges inside the
  // pixmap.
  painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  return QIcon(picture);
}

}  // namespace

QColor colourOf(unsigned bgr) {
  // Red is the low byte, so 0x0000FF gives full red and no green or blue.
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

unsigned bgrOf(const QColor& colour) {
  return unsigned(colour.red()) | unsigned(colour.green()) << 8 | unsigned(colour.blue()) << 16;
}

ColourButton::ColourButton(QWidget* parent) : QToolButton(parent) {
  setPopupMode(QToolButton::InstantPopup);
  setIconSize(QSize(40, 14));
  auto* menu = new QMenu(this);
  auto* grid = new QWidget(menu);
  auto* layout = new QGridLayout(grid);
  layout->setSpacing(2);
  layout->setContentsMargins(4, 4, 4, 4);
  int index = 0;
  for (const unsigned bgr : kGridColours) {
    auto* cell = new QToolButton(grid);
    // The name carries six lowercase hex digits; 0x00FF00 becomes "Colour00ff00".
    cell->setObjectName(QStringLiteral("Colour%1").arg(bgr, 6, 16, QLatin1Char('0')));
    cell->setAutoRaise(true);
    cell->setIconSize(QSize(kSwatch, kSwatch));
    cell->setIcon(swatch(bgr, QSize(kSwatch, kSwatch)));
    // The menu is closed by hand because the cell is a widget inside the menu, not a menu action.
    connect(cell, &QToolButton::clicked, this, [this, menu, bgr] {
      menu->close();
      setColour(bgr);
      emit colourChosen(bgr);
    });
    // Two rows of eight cells; index 9 lands in row 1, column 1.
    layout->addWidget(cell, index / 8, index % 8);
    ++index;
  }
  auto* cells = new QWidgetAction(menu);
  cells->setDefaultWidget(grid);
  menu->addAction(cells);
  menu->addSeparator();
  custom_ = menu->addAction(QString());
  custom_->setObjectName(QStringLiteral("CustomColour"));
  connect(custom_, &QAction::triggered, this, &ColourButton::chooseCustom);
  setMenu(menu);
  // Starts at 0 so the button shows a swatch before any value is loaded.
  setColour(0);
}

void ColourButton::setColour(unsigned bgr) {
  // Masking drops the top byte, so 0x01FFFFFF is stored as 0xFFFFFF.
  colour_ = bgr & 0xFFFFFF;
  setIcon(swatch(colour_, iconSize()));
}

// The custom entry has no text until this is called.
void ColourButton::setCustomCaption(const QString& caption) { custom_->setText(caption); }

void ColourButton::chooseCustom() {
  QColorDialog dialog(colourOf(colour_), window());
  dialog.setObjectName(QStringLiteral("ColourDialog"));
  // Our own dialog, not the desktop's, so it looks the same everywhere and tests reach it.
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // Cancel leaves the colour unchanged and emits nothing.
  if (dialog.exec() != QDialog::Accepted) return;
  setColour(bgrOf(dialog.selectedColor()));
  emit colourChosen(colour_);
}

}  // namespace kv::options
