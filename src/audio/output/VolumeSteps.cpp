/*
 * Volume steps kept within 0..100, and the on-screen volume text.
 */
#include "audio/output/VolumeSteps.h"

#include <algorithm>

namespace kv::audio {

int volumeAfterUp(int volume) {
  return volume < 100 ? std::min(volume + kVolumeStep, 100) : volume;
}

int volumeAfterDown(int volume) {
  return volume > 0 ? std::clamp(volume - kVolumeStep, 0, 100) : volume;
}

QString volumeAnnouncement(int volume) {
  // Zero-padded to two digits: 5 gives "Volume: 05 %".
  return QStringLiteral("Volume: %1 %").arg(volume, 2, 10, QLatin1Char('0'));
}

}  // namespace kv::audio
