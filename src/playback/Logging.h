#pragma once
// The playback engine logs under "kv.playback": QT_LOGGING_RULES="kv.playback.debug=true" turns its
// details on, "kv.playback.*=false" silences it.

#include <QLoggingCategory>

namespace kv::playback {
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
}
