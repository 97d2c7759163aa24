#include "playback/GstLinks.h"

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kv::playback {

GstElement* make(const char* factory) {
  GstElement* e = gst_element_factory_make(factory, nullptr);
  if (e) gst_object_ref_sink(e);
  return e;
}

bool startsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The media type of a pad's caps ("video/x-raw"), or "" when unknown.
std::string mediaTypeOf(GstPad* pad) {
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (!caps) caps = gst_pad_query_caps(pad, nullptr);
  std::string type;
  if (caps && !gst_caps_is_any(caps) && !gst_caps_is_empty(caps))
    type = gst_structure_get_name(gst_caps_get_structure(caps, 0));
  if (caps) gst_caps_unref(caps);
  return type;
}

bool padAccepts(GstPad* pad, const char* capsText) {
  GstCaps* wanted = gst_caps_from_string(capsText);
  GstCaps* have = gst_pad_query_caps(pad, nullptr);
  const bool ok = have && gst_caps_can_intersect(have, wanted);
  if (have) gst_caps_unref(have);
  gst_caps_unref(wanted);
  return ok;
}

// A queue in front of `target`, so each stream of a demultiplexer runs on a thread of its
// own: one streaming thread feeding two sinks would block in the first sink's preroll and never
// feed the second. Returns whether the pad is linked.
bool linkThroughQueue(GstBin* bin, GstPad* pad, GstPad* target) {
  GstElement* queue = gst_element_factory_make("queue", nullptr);
  gst_bin_add(bin, queue);
  GstPad* in = gst_element_get_static_pad(queue, "sink");
  GstPad* out = gst_element_get_static_pad(queue, "src");
  const bool ok =
      gst_pad_link(out, target) == GST_PAD_LINK_OK && gst_pad_link(pad, in) == GST_PAD_LINK_OK;
  gst_object_unref(in);
  gst_object_unref(out);
  if (!ok) {
    gst_bin_remove(bin, queue);
    return false;
  }
  gst_element_sync_state_with_parent(queue);
  return true;
}

// A sink that swallows a stream nobody connected, so its demultiplexer keeps streaming.
void swallow(GstBin* bin, GstPad* pad) {
  GstElement* sink = gst_element_factory_make("fakesink", nullptr);
  g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
  gst_bin_add(bin, sink);
  gst_element_sync_state_with_parent(sink);
  GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
  linkThroughQueue(bin, pad, sinkPad);
  gst_object_unref(sinkPad);
}

// Converters in front of `sink` for a raw stream; their input pad, or nullptr.
GstPad* convertInto(GstBin* bin, const std::string& media, GstPad* sink) {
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
  for (std::size_t i = 0; i + 1 < chain.size(); ++i)
    ok = ok && gst_element_link(chain[i], chain[i + 1]);
  GstPad* out = gst_element_get_static_pad(chain.back(), "src");
  ok = ok && gst_pad_link(out, sink) == GST_PAD_LINK_OK;
  gst_object_unref(out);
  if (!ok) {
    for (GstElement* e : chain) {
      gst_element_set_state(e, GST_STATE_NULL);
      gst_bin_remove(bin, e);
    }
    return nullptr;
  }
  for (GstElement* e : chain) gst_element_sync_state_with_parent(e);
  return gst_element_get_static_pad(chain.front(), "sink");
}

std::vector<AddedPad> probeAddedPads(const QString& path, const std::string& factoryName,
                                     int program) {
  struct Probe {
    std::mutex lock;
    std::condition_variable done;
    std::vector<AddedPad> pads;
    bool complete = false;
    GstBin* bin = nullptr;
  } probe;
  GstElement* pipe = gst_pipeline_new(nullptr);
  probe.bin = GST_BIN(pipe);
  GstElement* reader = gst_element_factory_make("filesrc", nullptr);
  GstElement* demux = gst_element_factory_make(factoryName.c_str(), nullptr);
  std::vector<AddedPad> result;
  if (reader && demux) {
    g_object_set(reader, "location", path.toLocal8Bit().constData(), nullptr);
    if (program >= 0 && g_object_class_find_property(G_OBJECT_GET_CLASS(demux), "program-number"))
      g_object_set(demux, "program-number", program, nullptr);
    gst_bin_add_many(probe.bin, reader, demux, nullptr);
    gst_element_link(reader, demux);
    g_signal_connect(demux, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer data) {
                       auto* p = static_cast<Probe*>(data);
                       GstCaps* caps = gst_pad_get_current_caps(pad);
                       if (!caps) caps = gst_pad_query_caps(pad, nullptr);
                       gchar* text = caps ? gst_caps_to_string(caps) : g_strdup("");
                       {
                         std::lock_guard<std::mutex> guard(p->lock);
                         p->pads.push_back(AddedPad{GST_PAD_NAME(pad), text});
                       }
                       g_free(text);
                       if (caps) gst_caps_unref(caps);
                       swallow(p->bin, pad);
                     }),
                     &probe);
    g_signal_connect(demux, "no-more-pads", G_CALLBACK(+[](GstElement*, gpointer data) {
                       auto* p = static_cast<Probe*>(data);
                       std::lock_guard<std::mutex> guard(p->lock);
                       p->complete = true;
                       p->done.notify_all();
                     }),
                     &probe);
    // Playing with sinks that never wait: every pad of the file shows up without blocking.
    gst_element_set_state(pipe, GST_STATE_PLAYING);
    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(pipe));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
      {
        std::unique_lock<std::mutex> guard(probe.lock);
        if (probe.done.wait_for(guard, std::chrono::milliseconds(20),
                                [&] { return probe.complete; }))
          break;
      }
      GstMessage* msg =
          gst_bus_pop_filtered(bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
      if (msg) {
        gst_message_unref(msg);
        break;
      }
    }
    gst_object_unref(bus);
    gst_element_set_state(pipe, GST_STATE_NULL);
    std::lock_guard<std::mutex> guard(probe.lock);
    result = probe.pads;
  } else {
    if (reader) gst_object_unref(reader);
    if (demux) gst_object_unref(demux);
  }
  gst_object_unref(pipe);
  return result;
}

}  // namespace kv::playback
