#pragma once
// The volume commands' arithmetic and their announcement. Platform-free.

#include <QString>

namespace kv::audio {

inline constexpr int kVolumeStep = 10;

// Up and down by ten, held within 0 .. 100 (a volume taken from the system mixer need not be a
// multiple of ten).
int volumeAfterUp(int volume);
int volumeAfterDown(int volume);
// "Volume: " and the value with at least two digits and " %": 100 -> "Volume: 100 %",
// 0 -> "Volume: 00 %".
QString volumeAnnouncement(int volume);

}  // namespace kv::audio
