#pragma once
// Initialises GStreamer, loads our codec folder's plugins and then the plugins nearly every
// source needs, on a thread of its own while the windows are being built, so that neither the
// window thread nor the first graph waits for them: reading the plugin registry takes about
// 13 ms, mapping and relocating the libav plugin's libraries about 60. It decides nothing (the
// codecs' registration, their ranks, stays with the window thread) and touches no player state.
//
// Loading a library holds the dynamic loader's lock (and GStreamer loads one plugin at a time),
// so the thread initialises GStreamer and scans the codec folder at once but loads the other
// plugins only when released: the window thread first loads what it will load itself (Qt's
// image formats, the language packs' code pages) and registers our codecs, then calls
// release(). Plugins the window thread needs soon come first.
//
// No other thread may use GStreamer before waitForGStreamer() has returned: gst_is_initialized()
// turns true before the plugin registry is read (and possibly written back), and ranks changed
// meanwhile (our codec registration) would end up in the user's registry cache.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kv::app {

class PluginWarmup {
 public:
  // Starts the thread: GStreamer is initialised there at once, then `codecFolder` scanned.
  explicit PluginWarmup(std::string codecFolder);
  ~PluginWarmup();  // a warm-up never released loads nothing more; waits for the thread
  PluginWarmup(const PluginWarmup&) = delete;
  PluginWarmup& operator=(const PluginWarmup&) = delete;

  void waitForGStreamer();  // returns once GStreamer is initialised and the codec folder scanned
  void release();           // the window thread has loaded its own modules: load the plugins now

 private:
  void run();

  const std::string codecFolder_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool initialised_ = false, released_ = false, ending_ = false;
  std::thread thread_;  // last: started once the members above exist
};

}  // namespace kv::app
