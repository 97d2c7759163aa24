#include "app/PluginWarmup.h"

#include <gst/gst.h>

#include <utility>

namespace kv::app {

namespace {
// First what the video-output check and every graph make (small), then the decoders (libav is
// the heaviest), then the demuxers and elements of the common graphs. A plugin the system
// lacks is skipped.
constexpr const char* kPlugins[] = {
    "coreelements",    "app",        "videoconvertscale", "playback",     "multifile",
    "libav",           "isomp4",     "typefindfunctions", "matroska",     "mpegpsdemux",
    "a52dec",          "avi",        "audioparsers",      "audioconvert", "audioresample",
    "videoparsersbad", "autodetect",
};
}  // namespace

PluginWarmup::PluginWarmup(std::string codecFolder)
    : codecFolder_(std::move(codecFolder)), thread_([this] { run(); }) {}

PluginWarmup::~PluginWarmup() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PluginWarmup::waitForGStreamer() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return initialised_; });
}

void PluginWarmup::release() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    released_ = true;
  }
  changed_.notify_all();
}

void PluginWarmup::run() {
  gst_init(nullptr, nullptr);
  // Our plugins are found (and loaded, to read what they hold) here; the registration on the
  // window thread then finds them known.
  gst_registry_scan_path(gst_registry_get(), codecFolder_.c_str());
  {
    std::unique_lock<std::mutex> lock(mutex_);
    initialised_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_ || ending_; });
    if (!released_) return;
  }
  for (const char* name : kPlugins) {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      if (ending_) return;  // the program ends before the warm-up did
    }
    g_autoptr(GstPlugin) loaded = gst_plugin_load_by_name(name);  // the registry keeps it
  }
}

}  // namespace kv::app
