#pragma once
// What a test asks of a running pipeline: which elements it holds and how they are linked.

#include <gst/gst.h>

namespace kv::playback::test {

// The first element of the pipeline (at any depth) made by `factory`, referenced; or nullptr.
GstElement* findByFactory(GstElement* pipeline, const char* factory);

// How many elements of the pipeline (at any depth) `factory` made.
int countByFactory(GstElement* pipeline, const char* factory);

// Both pads of the element are linked.
bool linkedThrough(GstElement* element);

}  // namespace kv::playback::test
