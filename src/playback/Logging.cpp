/*
 * Defines, once for the program, the category the header declares.
 */
#include "playback/Logging.h"

namespace kv::playback {
Q_LOGGING_CATEGORY(lcPlayback, "kv.playback")
}
