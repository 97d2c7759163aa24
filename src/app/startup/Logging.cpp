#include "app/startup/Logging.h"

namespace kv::app {
Q_LOGGING_CATEGORY(lcStartup, "kv.app.startup")
}
