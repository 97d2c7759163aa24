#pragma once
// The start-up and shutdown pieces log under "kv.app.startup":
// QT_LOGGING_RULES="kv.app.startup.debug=true" turns its details on, "kv.app.startup.*=false"
// silences it.

#include <QLoggingCategory>

namespace kv::app {
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
}
