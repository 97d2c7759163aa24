#pragma once
// Pictures of one colour (ARGB 0xff2040c0) played into a real frame sink, for tests of the frame
// store and of the window that paints it.
#include "playback/VideoWindow.h"

namespace kv::playback::test {

// Plays `frames` pictures in `format` (with the given pixel aspect ratio) into a frame sink
// feeding `store`, as fast as it can, then tears the pipeline down completely. `colorimetry`
// (a caps string such as "bt709"), when given, fixes how YUV formats encode the colour.
void playSolidColour(FrameStore& store, const char* format, int width, int height, int parN,
                     int parD, int frames, const char* colorimetry = nullptr);

}  // namespace kv::playback::test
