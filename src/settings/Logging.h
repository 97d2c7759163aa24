#pragma once
// The settings stores log under "kv.settings": QT_LOGGING_RULES="kv.settings.debug=true" turns its
// details on, "kv.settings.*=false" silences it.

#include <QLoggingCategory>

namespace kv::settings {
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
}
