#pragma once
// The player's audio in each graph it builds: every kvdsp element that joins the pipeline gets
// the speaker layout and the stored chain settings (LiveChainTarget) before any audio flows,
// every a52dec the AC-3 downmix of the layout. The pipeline's "deep-element-added" signal sees
// the members the graph adds and the decoders a decoder bin plugs in, so no build path is
// missed. The stream's own volume is set on the sinks that offer one (GstStreamVolume), for
// when no system mixer answers.
//
// The signals come on whichever thread adds the element; everything here is safe from any
// thread.

#include <atomic>

typedef struct _GstElement GstElement;
typedef struct _GstBin GstBin;

namespace kv::audio {

class LiveChainTarget;

class GraphAudio {
 public:
  // Watches `pipeline` for its life (the player's one pipeline outlives this object's use).
  GraphAudio(GstElement* pipeline, LiveChainTarget& chain);
  ~GraphAudio();
  GraphAudio(const GraphAudio&) = delete;
  GraphAudio& operator=(const GraphAudio&) = delete;

  // The speaker mode for the elements of graphs built from now on.
  void setSpeakerMode(int mode) { mode_.store(mode); }
  int speakerMode() const { return mode_.load(); }
  void setPassthrough(bool on) { passthrough_.store(on); }
  bool passthrough() const { return passthrough_.load(); }

  // The stream volume (0..100 %) and mute on every sink of the pipeline that has one, now and
  // for sinks added later; `enabled` false leaves the sinks alone.
  void setStreamVolume(bool enabled, int percent, bool muted);

 private:
  static void onAdded(GstBin* bin, GstBin* sub, GstElement* element, void* self);
  static void onRemoved(GstBin* bin, GstBin* sub, GstElement* element, void* self);
  void configure(GstElement* element);
  void applyStreamVolume(GstElement* element);

  GstElement* pipeline_;
  LiveChainTarget& chain_;
  std::atomic<int> mode_{1};
  std::atomic<bool> passthrough_{false};
  std::atomic<bool> streamVolumeOn_{false};
  std::atomic<int> streamPercent_{100};
  std::atomic<bool> streamMuted_{false};
  unsigned long addedHandler_ = 0, removedHandler_ = 0;
};

}  // namespace kv::audio
