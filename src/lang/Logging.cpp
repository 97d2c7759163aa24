/*
 * Defines the "kv.lang" category that Logging.h declares.
 */
#include "lang/Logging.h"

namespace kv::lang {
Q_LOGGING_CATEGORY(lcLang, "kv.lang")
}
