#include "DvdGraph.h"

#include "DiscInfo.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace kv::dvd {
namespace {

// Elements are ours until a bin takes them: a factory's floating reference is sunk at once, so
// whatever is not added goes when its holder does. Null stays null.
GstElement* owned(GstElement* floating) {
  return floating ? GST_ELEMENT(gst_object_ref_sink(floating)) : nullptr;
}

GstElement* make(const char* factory) { return owned(gst_element_factory_make(factory, nullptr)); }

// First factory of the list that exists on this system.
GstElement* makeFirst(std::initializer_list<const char*> factories) {
  for (const char* f : factories)
    if (GstElement* e = make(f)) return e;
  return nullptr;
}

// About two VOBUs of data queued: enough to decouple the branches, short enough that
// navigation answers quickly.
void setQueueLimits(GstElement* queue) {
  g_object_set(queue, "max-size-buffers", 0u, "max-size-bytes", 0u, "max-size-time",
               guint64(GST_SECOND), nullptr);
}

GstElement* fakeSink() {
  GstElement* sink = make("fakesink");
  if (sink) g_object_set(sink, "sync", FALSE, nullptr);
  return sink;
}

// Audio decoders by the demuxer's caps, best first. Chosen directly rather than by decodebin,
// whose type finding fails when a disc ends before its first audio packet.
struct AudioDecoding {
  const char* caps;
  std::initializer_list<const char*> chains;
};
const AudioDecoding kAudioDecoding[] = {
    {"audio/x-private1-ac3", {"a52dec", "ac3parse ! avdec_ac3"}},
    {"audio/x-private1-lpcm", {"dvdlpcmdec"}},
    {"audio/mpeg", {"mpegaudioparse ! mpg123audiodec", "mpegaudioparse ! avdec_mp2float"}},
    {"audio/x-private1-dts", {"dtsdec", "dcaparse ! avdec_dca"}},
};

GstElement* audioDecoderFor(GstPad* pad) {
  g_autoptr(GstCaps) caps = gst_pad_get_current_caps(pad);
  if (!caps) caps = gst_pad_query_caps(pad, nullptr);
  const char* name = caps && !gst_caps_is_empty(caps)
                         ? gst_structure_get_name(gst_caps_get_structure(caps, 0))
                         : "";
  for (const AudioDecoding& d : kAudioDecoding) {
    if (std::string_view(d.caps) != name) continue;
    for (const char* chain : d.chains) {
      g_autoptr(GError) error = nullptr;
      if (GstElement* decoder = gst_parse_bin_from_description(chain, TRUE, &error))
        return owned(decoder);
    }
  }
  return nullptr;
}

// Where the demuxer's pads go. Owned by the demuxer (its object data), so the links live as long
// as the pipeline does, whatever becomes of the builder.
struct DemuxLinks {
  GstElement* videoQueue = nullptr;
  GstElement* spuQueue = nullptr;
  GstElement* audioOut = nullptr;       // where decoded audio enters the audio chain
  GstElement* audioSelector = nullptr;  // made with the first audio stream
  bool audioLinked = false;
};

// One decoder per audio coding the disc uses; the selector passes the one that carries data,
// which is the coding of the stream chosen at the time.
GstElement* addAudioDecoder(DemuxLinks& links, GstBin* bin, GstPad* demuxPad) {
  if (!bin) return nullptr;
  if (!links.audioSelector) {
    g_autoptr(GstElement) selector = make("input-selector");
    if (!selector) return nullptr;
    g_object_set(selector, "sync-streams", FALSE, nullptr);
    gst_bin_add(bin, selector);
    links.audioSelector = selector;  // the bin's from here on
    if (!gst_element_link(links.audioSelector, links.audioOut)) return nullptr;
    gst_element_sync_state_with_parent(links.audioSelector);
  }
  g_autoptr(GstElement) queue = make("queue");
  g_autoptr(GstElement) decoder = audioDecoderFor(demuxPad);
  if (!queue || !decoder) return nullptr;
  setQueueLimits(queue);
  gst_bin_add_many(bin, queue, decoder, nullptr);
  g_autoptr(GstPad) selectorPad = gst_element_request_pad_simple(links.audioSelector, "sink_%u");
  g_autoptr(GstPad) decoderPad = gst_element_get_static_pad(decoder, "src");
  const bool linked =
      gst_element_link(queue, decoder) && gst_pad_link(decoderPad, selectorPad) == GST_PAD_LINK_OK;
  if (!linked) return nullptr;
  gst_pad_add_probe(
      selectorPad, GST_PAD_PROBE_TYPE_BUFFER,
      +[](GstPad* pad, GstPadProbeInfo*, gpointer selector) -> GstPadProbeReturn {
        g_autoptr(GstPad) active = nullptr;
        g_object_get(selector, "active-pad", &active, nullptr);
        if (active != pad) g_object_set(selector, "active-pad", pad, nullptr);
        return GST_PAD_PROBE_OK;
      },
      links.audioSelector, nullptr);
  gst_element_sync_state_with_parent(decoder);
  gst_element_sync_state_with_parent(queue);
  links.audioLinked = true;
  return queue;
}

// A disc without audio the demuxer knows of: end the audio branch so its sink does not hold the
// pipeline back waiting for data that never comes. Sent into a queue, which takes it on its own
// thread: a sink prerolling on it would otherwise block the demuxer's thread.
void onNoMorePads(GstElement*, gpointer data) {
  auto* links = static_cast<DemuxLinks*>(data);
  if (links->audioLinked || !links->audioOut) return;
  g_autoptr(GstPad) sink = gst_element_get_static_pad(links->audioOut, "sink");
  gst_pad_send_event(sink, gst_event_new_stream_start("kv-dvd-no-audio"));
  GstSegment segment;
  gst_segment_init(&segment, GST_FORMAT_TIME);
  gst_pad_send_event(sink, gst_event_new_segment(&segment));
  gst_pad_send_event(sink, gst_event_new_eos());
}

void onPadAdded(GstElement* demux, GstPad* pad, gpointer data) {
  auto* links = static_cast<DemuxLinks*>(data);
  GstBin* bin = GST_ELEMENT_PARENT(demux) ? GST_BIN(GST_ELEMENT_PARENT(demux)) : nullptr;
  const std::string_view name = GST_PAD_NAME(pad);
  GstElement* target = nullptr;
  if (name.starts_with("video_"))
    target = links->videoQueue;
  else if (name.starts_with("subpicture_"))
    target = links->spuQueue;
  else if (name.starts_with("audio_"))
    target = addAudioDecoder(*links, bin, pad);
  if (target) {
    g_autoptr(GstPad) sink = gst_element_get_static_pad(target, "sink");
    if (!gst_pad_is_linked(sink)) gst_pad_link(pad, sink);
    return;
  }
  // Streams we do not play still need a consumer so the demuxer keeps going.
  GstElement* sink = gst_element_factory_make("fakesink", nullptr);
  if (!sink || !bin) return;
  g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
  gst_bin_add(bin, sink);
  gst_element_sync_state_with_parent(sink);
  g_autoptr(GstPad) sinkPad = gst_element_get_static_pad(sink, "sink");
  gst_pad_link(pad, sinkPad);
}

}  // namespace

INavigator* navigatorOf(GstElement* source) {
  if (!source || !g_object_class_find_property(G_OBJECT_GET_CLASS(source), "navigator"))
    return nullptr;
  gpointer nav = nullptr;
  g_object_get(source, "navigator", &nav, nullptr);
  return static_cast<INavigator*>(nav);
}

DvdGraphBuilder::~DvdGraphBuilder() = default;

INavigator* DvdGraphBuilder::navigator() const { return navigatorOf(source_); }

RenderResult DvdGraphBuilder::renderVolume(GstBin* bin, const std::string& path,
                                           unsigned /*flags: no hardware decoders here*/,
                                           GstElement* videoSink, GstElement* audioSink) {
  RenderResult r;
  g_autoptr(GstElement) vsink = owned(videoSink);
  g_autoptr(GstElement) asink = owned(audioSink);
  if (!bin) {
    r.code = RenderCode::NoBin;
    return r;
  }
  if (path.empty()) {
    r.code = RenderCode::NoVolume;
    r.status.bDvdVolUnknown = true;
    return r;
  }
  std::error_code ec;
  const std::string volume = volumeFromPath(path);
  if (!std::filesystem::exists(volume, ec) || !readDiscInfo(volume)) {
    r.code = RenderCode::NoVolume;
    r.status.bDvdVolInvalid = true;
    return r;
  }

  g_autoptr(GstElement) source = make("kvdvdsrc");
  g_autoptr(GstElement) demux = make("mpegpsdemux");
  g_autoptr(GstElement) spu = make("dvdspu");
  g_autoptr(GstElement) videoQueue = make("queue");
  // The demuxer hands out PES payloads; the parser turns them into whole pictures.
  g_autoptr(GstElement) videoParser = make("mpegvideoparse");
  g_autoptr(GstElement) videoDecoder = makeFirst({"avdec_mpeg2video", "mpeg2dec"});
  g_autoptr(GstElement) spuQueue = make("queue");
  g_autoptr(GstElement) convert = make("videoconvert");
  // The audio decoder comes later (addAudioDecoder); this queue is where its output, or the
  // end of a disc without audio, enters the audio chain, on a thread of its own.
  g_autoptr(GstElement) audioQueue = make("queue");
  g_autoptr(GstElement) audioConvert = make("audioconvert");
  g_autoptr(GstElement) audioResample = make("audioresample");
  if (!vsink) vsink = fakeSink();
  if (!asink) asink = fakeSink();
  GstElement* const all[] = {source,        demux,    spu,     videoQueue, videoParser,
                             videoDecoder,  spuQueue, convert, audioQueue, audioConvert,
                             audioResample, vsink,    asink};
  if (std::find(std::begin(all), std::end(all), nullptr) != std::end(all)) {
    r.code = videoDecoder ? RenderCode::BuildFailed : RenderCode::NoVideoDecoder;
    source_ = nullptr;
    return r;
  }
  // The bin takes references of its own; ours go at the end of this scope.
  for (GstElement* e : all) gst_bin_add(bin, e);
  source_ = source;

  g_object_set(source_, "device", volume.c_str(), nullptr);
  for (GstElement* q : {videoQueue, spuQueue}) setQueueLimits(q);
  setQueueLimits(audioQueue);
  bool ok = gst_element_link(source_, demux) &&
            gst_element_link_many(videoQueue, videoParser, videoDecoder, nullptr) &&
            gst_element_link_pads(videoDecoder, "src", spu, "video") &&
            gst_element_link_pads(spuQueue, "src", spu, "subpicture") &&
            gst_element_link_many(spu, convert, vsink, nullptr) &&
            gst_element_link_many(audioQueue, audioConvert, audioResample, asink, nullptr);
  if (!ok) {
    r.code = RenderCode::BuildFailed;
    return r;
  }

  // During a fast scan the decoded audio becomes gaps (silence that still lets the sink
  // preroll), unless audio during scan is switched on.
  g_autoptr(GstPad) audioOut = gst_element_get_static_pad(audioConvert, "src");
  gst_pad_add_probe(
      audioOut, GST_PAD_PROBE_TYPE_BUFFER,
      +[](GstPad* pad, GstPadProbeInfo* info, gpointer source) -> GstPadProbeReturn {
        INavigator* nav = navigatorOf(GST_ELEMENT(source));
        if (!nav || nav->rate() == 1.0 || nav->audioDuringScan()) return GST_PAD_PROBE_OK;
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (GST_BUFFER_PTS_IS_VALID(buffer))
          gst_pad_push_event(
              pad, gst_event_new_gap(GST_BUFFER_PTS(buffer), GST_BUFFER_DURATION(buffer)));
        return GST_PAD_PROBE_DROP;
      },
      source_, nullptr);
  auto* links = new DemuxLinks{videoQueue, spuQueue, audioQueue};
  g_object_set_data_full(G_OBJECT(demux), "kv-dvd-links", links,
                         [](gpointer p) { delete static_cast<DemuxLinks*>(p); });
  g_signal_connect(demux, "pad-added", G_CALLBACK(onPadAdded), links);
  g_signal_connect(demux, "no-more-pads", G_CALLBACK(onNoMorePads), links);
  r.status.iNumStreams = 3;
  return r;
}

}  // namespace kv::dvd
