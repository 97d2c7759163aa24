/*
 * Turns a skin's menu colours into a QMenu style sheet, and opens a menu area's menu at the point
 * popupPoint gives for the window kind.
 */
#include "skin/widgets/SkinMenu.h"

#include <QColor>
#include <QMenu>

namespace kv::skin {

namespace {
// Alpha is dropped, so the style sheet always gets #rrggbb.
QString css(std::uint32_t argb) { return QColor::fromRgba(argb).name(QColor::HexRgb); }
}  // namespace

void applyMenuStyle(QMenu* menu, const MenuStyle& s) {
  menu->setStyleSheet(
      QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; padding: 3px; }"
                     "QMenu::item { padding: 4px 22px 4px 22px; }"
                     "QMenu::item:selected { background: %4; color: %5; }"
                     "QMenu::item:disabled { color: %6; }"
                     "QMenu::separator { height: 1px; background: %3; margin: 3px 6px; }")
          .arg(css(s.background), css(s.text), css(s.border), css(s.selected), css(s.selectedText),
               css(s.disabledText)));
}

QPoint popupAreaMenu(QMenu* menu, QWidget* window, SkinWindowKind kind, const QRect& areaRect) {
  // popupPoint works in client coordinates. The point is mapped to the screen and returned so
  // callers can reuse it.
  const QPoint at = window->mapToGlobal(popupPoint(kind, areaRect));
  menu->popup(at);
  return at;
}

}  // namespace kv::skin
