#pragma once
// The player's windows log under "kv.app.windows": QT_LOGGING_RULES="kv.app.windows.debug=true"
// turns its details on, "kv.app.windows.*=false" silences it.

#include <QLoggingCategory>

namespace kv::app {
Q_DECLARE_LOGGING_CATEGORY(lcWindows)
}
