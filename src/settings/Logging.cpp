#include "settings/Logging.h"

namespace kv::settings {
Q_LOGGING_CATEGORY(lcSettings, "kv.settings")
}
