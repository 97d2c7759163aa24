#pragma once
// GStreamer linking helpers of the filter graph: owned elements, queues and converters in front
// of a pad, swallowing unwanted streams, and the look-ahead that lists the pads a
// demultiplexer adds for a file.

#include "playback/GstPtr.h"

#include <QString>

#include <gst/gst.h>

#include <string>
#include <string_view>
#include <vector>

namespace kv::playback {

// An element of the factory, owned by the caller, or null.
GstPtr<GstElement> make(const char* factory);

bool startsWith(const std::string& s, std::string_view prefix);

// The media type of a pad's caps ("video/x-raw"), or "" when unknown.
std::string mediaTypeOf(GstPad* pad);

// The pad can take a stream of these caps.
bool padAccepts(GstPad* pad, const char* capsText);

// A queue in front of `target`, so each stream of a demultiplexer runs on a thread of its
// own: one streaming thread feeding two sinks would block in the first sink's preroll and never
// feed the second. Returns whether the pad is linked.
bool linkThroughQueue(GstBin* bin, GstPad* pad, GstPad* target);

// A sink that swallows a stream nobody connected, so its demultiplexer keeps streaming.
void swallow(GstBin* bin, GstPad* pad);

// Converters in front of `sink` for a raw stream of `media`; their input pad, or null when the
// stream is not raw or the converters do not reach the sink.
GstPtr<GstPad> convertInto(GstBin* bin, const std::string& media, GstPad* sink);

// A pad a demultiplexer adds while reading: its name and caps as text.
struct AddedPad {
  std::string name;
  std::string caps;
};

// Runs `factory` on the file until it has added all its pads (or 3 s passed, or the file
// ended) and lists them in order. `program` >= 0 selects a transport-stream program.
std::vector<AddedPad> probeAddedPads(const QString& path, const std::string& factory, int program);

}  // namespace kv::playback
