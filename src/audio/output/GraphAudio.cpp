/*
 * Each element joining the pipeline, at any depth, passes through configure and is handled by its
 * factory: kvdsp gets the current layout's channels and mask and is attached to the chain, a52dec
 * gets the layout's downmix, and any stream-volume sink gets the stored volume. Leaving the
 * pipeline detaches only kvdsp elements from the chain. Values are atomics read at each element's
 * arrival, so setters affect later elements, except that setStreamVolume also walks the sinks
 * already present.
 */
#include "audio/output/GraphAudio.h"

#include "audio/model/LiveChainTarget.h"
#include "audio/output/SpeakerLayouts.h"

#include <gst/audio/audio.h>
#include <gst/audio/streamvolume.h>
#include <gst/gst.h>

#include <cstring>

namespace kv::audio {

// The speaker bits must equal GStreamer's channel-position bits, so a layout mask goes to
// "channel-mask" unconverted; the build fails if either numbering moves.
static_assert(speaker::FrontLeft == 1ull << GST_AUDIO_CHANNEL_POSITION_FRONT_LEFT);
static_assert(speaker::FrontCenter == 1ull << GST_AUDIO_CHANNEL_POSITION_FRONT_CENTER);
static_assert(speaker::Lfe == 1ull << GST_AUDIO_CHANNEL_POSITION_LFE1);
static_assert(speaker::RearLeft == 1ull << GST_AUDIO_CHANNEL_POSITION_REAR_LEFT);
static_assert(speaker::RearCenter == 1ull << GST_AUDIO_CHANNEL_POSITION_REAR_CENTER);

namespace {

// Elements without a factory never match.
bool madeBy(GstElement* element, const char* factory) {
  GstElementFactory* f = gst_element_get_factory(element);
  return f && std::strcmp(GST_OBJECT_NAME(f), factory) == 0;
}

}  // namespace

GraphAudio::GraphAudio(GstElement* pipeline, LiveChainTarget& chain)
    : pipeline_(GST_ELEMENT(gst_object_ref(pipeline))), chain_(chain) {
  // The handlers get `this` as user data; the destructor disconnects them before the pipeline
  // reference is dropped.
  addedHandler_ = g_signal_connect(pipeline_, "deep-element-added", G_CALLBACK(onAdded), this);
  removedHandler_ =
      g_signal_connect(pipeline_, "deep-element-removed", G_CALLBACK(onRemoved), this);
}

GraphAudio::~GraphAudio() {
  g_signal_handler_disconnect(pipeline_, addedHandler_);
  g_signal_handler_disconnect(pipeline_, removedHandler_);
  gst_object_unref(pipeline_);
}

void GraphAudio::onAdded(GstBin*, GstBin*, GstElement* element, void* self) {
  static_cast<GraphAudio*>(self)->configure(element);
}

void GraphAudio::onRemoved(GstBin*, GstBin*, GstElement* element, void* self) {
  if (madeBy(element, "kvdsp")) static_cast<GraphAudio*>(self)->chain_.detach(element);
}

void GraphAudio::configure(GstElement* element) {
  // A mode with no layout still attaches the kvdsp element, only without channel settings.
  const auto layout = speakerLayout(mode_.load());
  if (madeBy(element, "kvdsp")) {
    if (layout)
      g_object_set(element, "channels", layout->channels, "channel-mask", guint64(layout->mask),
                   nullptr);
    chain_.attach(element);
  } else if (madeBy(element, "a52dec")) {
    if (layout) g_object_set(element, "mode", int(layout->a52Mode), "lfe", layout->a52Lfe, nullptr);
  } else if (GST_IS_STREAM_VOLUME(element)) {
    applyStreamVolume(element);
  }
}

void GraphAudio::applyStreamVolume(GstElement* element) {
  // While off, new sinks keep the desktop's stream volume.
  if (!streamVolumeOn_.load()) return;
  auto* volume = GST_STREAM_VOLUME(element);
  // Cubic, the scale of the sound server's own percentages (and so of the system mixer's).
  gst_stream_volume_set_volume(volume, GST_STREAM_VOLUME_FORMAT_CUBIC,
                               streamPercent_.load() / 100.0);
  gst_stream_volume_set_mute(volume, streamMuted_.load());
}

void GraphAudio::setStreamVolume(bool enabled, int percent, bool muted) {
  const bool wasOn = streamVolumeOn_.exchange(enabled);
  // Off stays off without touching the sinks (their stream volume is the desktop's then); off
  // after on gives them back their full level once.
  if (!enabled && !wasOn) return;
  // Turning off after on sends 100 % unmuted to every sink once.
  streamPercent_.store(enabled ? percent : 100);
  streamMuted_.store(enabled && muted);
  // Held on during the walk so applyStreamVolume does not return early; the final store restores
  // the requested state.
  if (!enabled) streamVolumeOn_.store(true);
  GstIterator* it = gst_bin_iterate_all_by_interface(GST_BIN(pipeline_), GST_TYPE_STREAM_VOLUME);
  GValue item = G_VALUE_INIT;
  while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
    applyStreamVolume(GST_ELEMENT(g_value_get_object(&item)));
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(it);
  streamVolumeOn_.store(enabled);
}

}  // namespace kv::audio
