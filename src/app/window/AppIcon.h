#pragma once
// The program's icon (windows, task bar, notification area): a disc with a play mark, drawn in
// a few sizes so every place gets a sharp one.

#include <QIcon>
#include <QImage>

namespace kv::app {

QIcon appIcon();
// One size of it (Qt Gui only): the desktop's hicolor icons are rendered from it at build time
// (src/app/icons).
QImage drawAppIcon(int size);

}  // namespace kv::app
