#include "app/PluginWarmup.h"

#include <gst/gst.h>

namespace kv::app {

namespace {
// The heaviest first: the decoders, then the demuxers and elements of the common graphs. A
// plugin the system lacks is skipped.
constexpr const char* kPlugins[] = {
    "libav",        "isomp4",       "matroska",      "mpegpsdemux",       "a52dec",  "avi",
    "audioparsers", "audioconvert", "audioresample", "videoconvertscale", "videoparsersbad",
    "typefindfunctions",
};
}  // namespace

PluginWarmup::PluginWarmup()
    : thread_([] {
        for (const char* name : kPlugins)
          if (GstPlugin* plugin = gst_plugin_load_by_name(name)) gst_object_unref(plugin);
      }) {}

PluginWarmup::~PluginWarmup() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace kv::app
