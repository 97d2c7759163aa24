#include "playback/PlayerState.h"

namespace kv::playback {

bool isClockedExtension(QStringView mediaExt) {
  for (const char* ext : ClockedExtensions)
    if (mediaExt == QLatin1String(ext)) return true;
  return false;
}

}  // namespace kv::playback
