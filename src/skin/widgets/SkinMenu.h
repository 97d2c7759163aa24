#pragma once
// Skinned pop-up menus: the skin's menu colours applied to a QMenu, and a menu area's menu
// opened at the point the window's rules give.

#include "skin/AreaTables.h"
#include "skin/SkinFile.h"

class QMenu;
class QWidget;

namespace kv::skin {

void applyMenuStyle(QMenu* menu, const MenuStyle& style);

// Opens `menu` for a menu area of `window` whose rectangle (client coordinates) is
// `areaRect`; returns the screen point used.
QPoint popupAreaMenu(QMenu* menu, QWidget* window, SkinWindowKind kind, const QRect& areaRect);

}  // namespace kv::skin
