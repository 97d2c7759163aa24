/*
 * Helpers that build GStreamer element chains inside a caller's bin: elements owned through
 * GstPtr, caps inspection of pads, a queue between a demultiplexer pad and its target, a fakesink
 * for unused streams, and raw-stream converters in front of a sink. linkThroughQueue and
 * convertInto add their elements to the bin, link them, and only then sync them with the bin's
 * state, so a running pipeline picks them up already connected. probeAddedPads runs a throwaway
 * pipeline of filesrc and the named demultiplexer on this thread's behalf. It records each pad the
 * demultiplexer adds, swallows it, and waits for no-more-pads, end of stream, an error or a
 * three-second deadline.
 */
#include "playback/GstLinks.h"

#include "platform/LocalBytes.h"

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kv::playback {

// adoptFloating sinks the floating reference, so the caller holds a real reference that survives
// adding the element to a bin; a factory that is not installed gives null.
GstPtr<GstElement> make(const char* factory) {
  return adoptFloating(gst_element_factory_make(factory, nullptr));
}

// When prefix is longer than s, compare clamps to the whole of s and reports a mismatch, so a
// short string yields false without reading past its end.
bool startsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The media type of a pad's caps ("video/x-raw"), or "" when unknown.
std::string mediaTypeOf(GstPad* pad) {
  // Current caps are the negotiated ones; before negotiation the pad is asked what it could carry,
  // and only the first structure's name counts, so caps listing several types report the first.
  g_autoptr(GstCaps) caps = gst_pad_get_current_caps(pad);
  if (!caps) caps = gst_pad_query_caps(pad, nullptr);
  // ANY and EMPTY caps name no single type, so they are treated like no caps at all.
  if (!caps || gst_caps_is_any(caps) || gst_caps_is_empty(caps)) return {};
  return gst_structure_get_name(gst_caps_get_structure(caps, 0));
}

// Uses the pad's queried caps rather than its current ones, so an unnegotiated pad still answers;
// intersection means any overlap suffices, e.g. "audio/x-raw" against a pad taking "audio/x-raw,
// rate=44100" is true.
bool padAccepts(GstPad* pad, const char* capsText) {
  g_autoptr(GstCaps) wanted = gst_caps_from_string(capsText);
  g_autoptr(GstCaps) have = gst_pad_query_caps(pad, nullptr);
  return have && gst_caps_can_intersect(have, wanted);
}

// A queue in front of `target`, so each stream of a demultiplexer runs on a thread of its
// own: one streaming thread feeding two sinks would block in the first sink's preroll and never
// feed the second. Returns whether the pad is linked.
bool linkThroughQueue(GstBin* bin, GstPad* pad, GstPad* target) {
  // The bin sinks the queue's floating reference on add and holds the only one, so removing it on
  // failure destroys it.
  GstElement* queue = gst_element_factory_make("queue", nullptr);
  gst_bin_add(bin, queue);
  g_autoptr(GstPad) in = gst_element_get_static_pad(queue, "sink");
  g_autoptr(GstPad) out = gst_element_get_static_pad(queue, "src");
  // The queue's output is linked to the target first, so the queue has somewhere to push before
  // the demultiplexer's pad feeds it; && skips the second link when the first fails.
  const bool ok =
      gst_pad_link(out, target) == GST_PAD_LINK_OK && gst_pad_link(pad, in) == GST_PAD_LINK_OK;
  if (!ok) {
    gst_bin_remove(bin, queue);
    return false;
  }
  // State is synced only after both links succeed, so a queue joining a playing pipeline never
  // starts with an unlinked side.
  gst_element_sync_state_with_parent(queue);
  return true;
}

// A sink that swallows a stream nobody connected, so its demultiplexer keeps streaming.
void swallow(GstBin* bin, GstPad* pad) {
  GstElement* sink = gst_element_factory_make("fakesink", nullptr);
  // sync=FALSE drops buffers as they arrive instead of waiting for their timestamps, and
  // async=FALSE keeps this sink from holding up the bin's state change in preroll.
  g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
  gst_bin_add(bin, sink);
  gst_element_sync_state_with_parent(sink);
  g_autoptr(GstPad) sinkPad = gst_element_get_static_pad(sink, "sink");
  linkThroughQueue(bin, pad, sinkPad);
}

// Converters in front of `sink` for a raw stream; their input pad, or nullptr.
GstPtr<GstPad> convertInto(GstBin* bin, const std::string& media, GstPad* sink) {
  // Audio gets audioconvert then audioresample so format, layout and rate can all change; video
  // gets videoconvert alone; any other media type, including encoded ones, gets no chain.
  std::vector<GstElement*> chain;
  if (startsWith(media, "audio/x-raw")) {
    chain = {gst_element_factory_make("audioconvert", nullptr),
             gst_element_factory_make("audioresample", nullptr)};
  } else if (startsWith(media, "video/x-raw")) {
    chain = {gst_element_factory_make("videoconvert", nullptr)};
  } else {
    return nullptr;
  }
  for (GstElement* e : chain) gst_bin_add(bin, e);
  bool ok = true;
  // Links neighbours pairwise: the audio chain makes one link here, the one-element video chain
  // none.
  for (std::size_t i = 0; i + 1 < chain.size(); ++i)
    ok = ok && gst_element_link(chain[i], chain[i + 1]);
  g_autoptr(GstPad) out = gst_element_get_static_pad(chain.back(), "src");
  ok = ok && gst_pad_link(out, sink) == GST_PAD_LINK_OK;
  if (!ok) {
    // The bin holds each converter's only reference, so removal destroys the chain and leaves the
    // bin as it was.
    for (GstElement* e : chain) {
      gst_element_set_state(e, GST_STATE_NULL);
      gst_bin_remove(bin, e);
    }
    return nullptr;
  }
  for (GstElement* e : chain) gst_element_sync_state_with_parent(e);
  // get_static_pad already returns a new reference, which the GstPtr takes over without another
  // ref.
  return GstPtr<GstPad>(gst_element_get_static_pad(chain.front(), "sink"));
}

std::vector<AddedPad> probeAddedPads(const QString& path, const std::string& factoryName,
                                     int program) {
  // Shared with the demultiplexer's streaming thread: pads and complete are touched only under
  // lock, and bin is set before the pipeline runs.
  struct Probe {
    std::mutex lock;
    std::condition_variable done;
    std::vector<AddedPad> pads;
    bool complete = false;
    GstBin* bin = nullptr;
  } probe;
  // The pipeline owns reader and demux once added; the GstPtrs keep extra references, so an early
  // return still releases everything.
  const GstPtr<GstElement> pipe = adoptFloating(gst_pipeline_new(nullptr));
  probe.bin = GST_BIN(pipe.get());
  const GstPtr<GstElement> reader = make("filesrc");
  const GstPtr<GstElement> demux = make(factoryName.c_str());
  // A missing filesrc or demultiplexer factory yields an empty list.
  if (!reader || !demux) return {};
  g_object_set(reader.get(), "location", platform::toLocalBytes(path).constData(), nullptr);
  // Only elements with a program-number property, as tsdemux has, receive the program; for other
  // factories the argument is ignored.
  if (program >= 0 &&
      g_object_class_find_property(G_OBJECT_GET_CLASS(demux.get()), "program-number"))
    g_object_set(demux.get(), "program-number", program, nullptr);
  gst_bin_add_many(probe.bin, reader.get(), demux.get(), nullptr);
  gst_element_link(reader.get(), demux.get());
  g_signal_connect(demux.get(), "pad-added",
                   G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer data) {
                     // Runs on the streaming thread; the caps text is empty when the pad has no
                     // caps yet.
                     auto* p = static_cast<Probe*>(data);
                     g_autoptr(GstCaps) caps = gst_pad_get_current_caps(pad);
                     if (!caps) caps = gst_pad_query_caps(pad, nullptr);
                     g_autofree gchar* text = caps ? gst_caps_to_string(caps) : g_strdup("");
                     {
                       std::lock_guard<std::mutex> guard(p->lock);
                       p->pads.push_back(AddedPad{GST_PAD_NAME(pad), text});
                     }
                     // Called outside the lock: only the list is shared, and the waiting thread
                     // need not block while elements are added.
                     swallow(p->bin, pad);
                   }),
                   &probe);
  // Setting complete under the lock pairs with the predicate of wait_for, so a signal sent before
  // the wait begins is still seen.
  g_signal_connect(demux.get(), "no-more-pads", G_CALLBACK(+[](GstElement*, gpointer data) {
                     auto* p = static_cast<Probe*>(data);
                     std::lock_guard<std::mutex> guard(p->lock);
                     p->complete = true;
                     p->done.notify_all();
                   }),
                   &probe);
  // Playing with sinks that never wait: every pad of the file shows up without blocking.
  gst_element_set_state(pipe.get(), GST_STATE_PLAYING);
  g_autoptr(GstBus) bus = gst_pipeline_get_bus(GST_PIPELINE(pipe.get()));
  // The deadline bounds the whole probe: a demultiplexer that never signals no-more-pads returns
  // whatever it added by then.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::unique_lock<std::mutex> guard(probe.lock);
      // Each round waits at most 20 ms for completion, then polls the bus without blocking, so end
      // of stream or an error is noticed within about 20 ms.
      if (probe.done.wait_for(guard, std::chrono::milliseconds(20), [&] { return probe.complete; }))
        break;
    }
    g_autoptr(GstMessage) msg =
        gst_bus_pop_filtered(bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    // Any EOS or error ends the wait even before no-more-pads; messages of other types are
    // discarded by the pop.
    if (msg) break;
  }
  // Brought to NULL before probe leaves scope, since both callbacks hold its address; the lock
  // then guards the copy of the list.
  gst_element_set_state(pipe.get(), GST_STATE_NULL);
  std::lock_guard<std::mutex> guard(probe.lock);
  return probe.pads;
}

}  // namespace kv::playback
