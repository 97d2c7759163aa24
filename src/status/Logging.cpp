#include "status/Logging.h"

namespace kv::status {
Q_LOGGING_CATEGORY(lcStatus, "kv.status")
}
