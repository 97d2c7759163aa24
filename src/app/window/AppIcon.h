#pragma once
// The program's icon (windows, task bar, notification area): a disc with a play mark, drawn in
// a few sizes so every place gets a sharp one.

#include <QIcon>

namespace kv::app {

QIcon appIcon();

}  // namespace kv::app
