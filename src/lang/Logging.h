#pragma once
// The language packs log under "kv.lang": QT_LOGGING_RULES="kv.lang.debug=true" turns its details
// on, "kv.lang.*=false" silences it.

#include <QLoggingCategory>

namespace kv::lang {
Q_DECLARE_LOGGING_CATEGORY(lcLang)
}
