#pragma once
// Loads the GStreamer plugins nearly every source needs on a thread of its own while the control
// panel and the rest of the windows are being built, so that the first graph does not wait for
// the decoders' libraries to be mapped and relocated (about 60 ms for the libav plugin alone).
// It decides nothing and touches no player state; the destructor waits for it.
//
// Loading a library holds the dynamic loader's lock, so the window thread must not load one
// meanwhile: start it once our codecs are registered and Qt has loaded what it loads on first
// use (image formats, the D-Bus library).

#include <thread>

namespace kv::app {

class PluginWarmup {
 public:
  // Call after gst_init.
  PluginWarmup();
  ~PluginWarmup();
  PluginWarmup(const PluginWarmup&) = delete;
  PluginWarmup& operator=(const PluginWarmup&) = delete;

 private:
  std::thread thread_;
};

}  // namespace kv::app
