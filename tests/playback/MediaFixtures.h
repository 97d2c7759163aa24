#pragma once
// Tiny media files made with ffmpeg the first time a test asks for them, cached in the build
// tree so later runs reuse them.

#include <QString>

namespace kv::playback::test {

// Path of the named fixture ("clip.mkv", "prog3.ts", ...); empty when it cannot be made.
QString mediaFixture(const QString& name);

// Loads our GStreamer plugins from the staged codec folder (once per process).
void loadCodecFolder();

}  // namespace kv::playback::test
