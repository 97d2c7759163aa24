#pragma once
// The status display logs under "kv.status": QT_LOGGING_RULES="kv.status.debug=true" turns its
// details on, "kv.status.*=false" silences it.

#include <QLoggingCategory>

namespace kv::status {
Q_DECLARE_LOGGING_CATEGORY(lcStatus)
}
