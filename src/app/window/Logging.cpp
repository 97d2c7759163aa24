/*
 * Defines the windows' logging category declared in the header.
 */
#include "app/window/Logging.h"

namespace kv::app {
Q_LOGGING_CATEGORY(lcWindows, "kv.app.windows")
}
