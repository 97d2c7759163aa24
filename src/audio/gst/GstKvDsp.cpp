// kvdsp: the audio chain as a GStreamer element. Every chain parameter is a GObject property
// generated from the parameter table (audio/dsp/Params.h, the one place they are declared);
// arrays (eq-bands, channel-order...) are GstValueArrays. All of them may change while playing
// and are controllable.
//
//   GST_PLUGIN_PATH=<build>/stage/lib/korvanedvd/KVCodecs gst-launch-1.0 audiotestsrc
//       num-buffers=100 ! kvdsp eq-enabled=true eq-bands="<40,30,-30,-40,-20,20,40,40,40,40>"
//       ! wavenc ! filesink location=rock.wav
//
// Layout: "channels" (and "channel-mask") narrow the caps the element takes, so the converter
// in front of it mixes to that layout (the player's speaker modes):
//   gst-launch-1.0 audiotestsrc ! audio/x-raw,channels=6 ! audioconvert ! kvdsp channels=2 ! ...
//
// Speed: the "speed" property resamples directly (audio-only pipelines). In the player the
// pipeline rate is changed with a flushing seek instead; the element consumes that segment
// rate the same way (resampling by the rate, timestamps divided by it, a rate-1 segment
// downstream with applied-rate set), so sinks sync audio and video at the chosen speed.

#include "audio/dsp/Chain.h"

#include <gst/audio/audio.h>
#include <gst/audio/gstaudiofilter.h>
#include <gst/base/gstbasetransform.h>
#include <gst/gst.h>

#include <algorithm>
#include <string>
#include <vector>

using kv::audio::Chain;
using kv::audio::kParamTable;
using kv::audio::ParamId;
using kv::audio::ParamType;

GST_DEBUG_CATEGORY_STATIC(gst_kv_dsp_debug);
#define GST_CAT_DEFAULT gst_kv_dsp_debug

G_BEGIN_DECLS
#define GST_TYPE_KV_DSP (gst_kv_dsp_get_type())
G_DECLARE_FINAL_TYPE(GstKvDsp, gst_kv_dsp, GST, KV_DSP, GstAudioFilter)
G_END_DECLS

struct _GstKvDsp {
  GstAudioFilter parent;

  // The element takes no lock of its own. Properties go straight to the chain's parameter
  // store, whose values are atomics any thread may set (the streaming thread picks them up at
  // the next buffer); the chain serialises processing, flush and format change itself and keeps
  // the tap behind a second mutex, so the UI thread reading "tap" never waits for a buffer.
  Chain* chain;

  // The channel layout the element takes ("channels" 0: any); set before the caps are
  // negotiated, under the object lock.
  gint layoutChannels;
  guint64 layoutMask;

  // Streaming thread only (serialized events and transform).
  GstSegment inSegment;  // as it came in, before its rate is consumed
  GstClockTime nextPts;  // output time of the next frame, NONE until a timestamp is seen
  gboolean haveSegment;
};

G_DEFINE_TYPE(GstKvDsp, gst_kv_dsp, GST_TYPE_AUDIO_FILTER)

namespace {

// One property per row of the parameter table, in its order, then the tap.
enum : guint {
  PROP_0,
  PROP_FIRST_PARAM,
  PROP_TAP = PROP_FIRST_PARAM + static_cast<guint>(ParamId::Count),
  PROP_CHANNELS,
  PROP_CHANNEL_MASK,
};

#define KV_DSP_CAPS                                              \
  "audio/x-raw, format=(string){ F32LE, S32LE, S24LE, S16LE }, " \
  "rate=(int)[ 1000, 384000 ], channels=(int)[ 1, 8 ], layout=(string)interleaved"

// A buffer mapped for the scope.
struct ScopedMap {
  ScopedMap(GstBuffer* buffer, GstMapFlags flags)
      : buffer(buffer), mapped(gst_buffer_map(buffer, &info, flags)) {}
  ~ScopedMap() {
    if (mapped) gst_buffer_unmap(buffer, &info);
  }
  ScopedMap(const ScopedMap&) = delete;
  ScopedMap& operator=(const ScopedMap&) = delete;

  GstBuffer* buffer;
  GstMapInfo info{};
  bool mapped;
};

// GLib keeps the name and blurb pointers of a GParamSpec made with G_PARAM_STATIC_STRINGS: both are
// interned, since the table's string_views need not end in a NUL.
GParamSpec* makeSpec(const kv::audio::ParamDef& def) {
  const char* name = g_intern_string(std::string(def.name).c_str());
  const char* blurb = g_intern_string(std::string(def.blurb).c_str());
  auto scalar = [&](const char* n, GParamFlags f) -> GParamSpec* {
    switch (def.type) {
      case ParamType::Bool: return g_param_spec_boolean(n, n, blurb, def.neutral != 0, f);
      case ParamType::Int:
        return g_param_spec_int(n, n, blurb, int(def.min), int(def.max), int(def.neutral), f);
      case ParamType::Double:
        return g_param_spec_double(n, n, blurb, def.min, def.max, def.neutral, f);
    }
    return nullptr;
  };
  const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                              GST_PARAM_CONTROLLABLE | GST_PARAM_MUTABLE_PLAYING);
  if (def.count == 1) return scalar(name, flags);
  const auto elementFlags = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  return gst_param_spec_array(name, name, blurb, scalar("value", elementFlags), flags);
}

void setValue(Chain* chain, ParamId id, const GValue* value) {
  const auto& def = kv::audio::paramDef(id);
  if (def.count > 1) {
    const guint n = gst_value_array_get_size(value);
    for (guint i = 0; i < n && int(i) < def.count; ++i) {
      const GValue* v = gst_value_array_get_value(value, i);
      chain->params().set(id, G_VALUE_HOLDS_INT(v) ? g_value_get_int(v) : g_value_get_double(v),
                          int(i));
    }
    return;
  }
  switch (def.type) {
    case ParamType::Bool: chain->params().set(id, g_value_get_boolean(value) ? 1 : 0); break;
    case ParamType::Int: chain->params().set(id, g_value_get_int(value)); break;
    case ParamType::Double: chain->params().set(id, g_value_get_double(value)); break;
  }
}

void getValue(Chain* chain, ParamId id, GValue* value) {
  const auto& def = kv::audio::paramDef(id);
  if (def.count > 1) {
    for (int i = 0; i < def.count; ++i) {
      GValue v = G_VALUE_INIT;
      g_value_init(&v, def.type == ParamType::Double ? G_TYPE_DOUBLE : G_TYPE_INT);
      if (def.type == ParamType::Double)
        g_value_set_double(&v, chain->params().get(id, i));
      else
        g_value_set_int(&v, int(chain->params().get(id, i)));
      gst_value_array_append_and_take_value(value, &v);
    }
    return;
  }
  const double x = chain->params().get(id);
  switch (def.type) {
    case ParamType::Bool: g_value_set_boolean(value, x != 0); break;
    case ParamType::Int: g_value_set_int(value, int(x)); break;
    case ParamType::Double: g_value_set_double(value, x); break;
  }
}

void applyDelay(GstKvDsp* self) {
  const gint64 ms = gint64(self->chain->params().get(ParamId::Delay));
  gst_pad_set_offset(GST_BASE_TRANSFORM_SRC_PAD(self), ms * GST_MSECOND);
}

void setProperty(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  auto* self = GST_KV_DSP(object);
  if (id >= PROP_FIRST_PARAM && id < PROP_TAP) {
    const auto param = static_cast<ParamId>(id - PROP_FIRST_PARAM);
    setValue(self->chain, param, value);
    if (param == ParamId::Delay) applyDelay(self);
    return;
  }
  if (id == PROP_CHANNELS || id == PROP_CHANNEL_MASK) {
    GST_OBJECT_LOCK(self);
    if (id == PROP_CHANNELS)
      self->layoutChannels = g_value_get_int(value);
    else
      self->layoutMask = g_value_get_uint64(value);
    GST_OBJECT_UNLOCK(self);
    // Takes effect at the next negotiation (the player rebuilds its graph for a new layout).
    gst_pad_mark_reconfigure(GST_BASE_TRANSFORM_SRC_PAD(self));
    return;
  }
  G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

void getProperty(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  auto* self = GST_KV_DSP(object);
  if (id >= PROP_FIRST_PARAM && id < PROP_TAP) {
    getValue(self->chain, static_cast<ParamId>(id - PROP_FIRST_PARAM), value);
  } else if (id == PROP_CHANNELS) {
    GST_OBJECT_LOCK(self);
    g_value_set_int(value, self->layoutChannels);
    GST_OBJECT_UNLOCK(self);
  } else if (id == PROP_CHANNEL_MASK) {
    GST_OBJECT_LOCK(self);
    g_value_set_uint64(value, self->layoutMask);
    GST_OBJECT_UNLOCK(self);
  } else if (id == PROP_TAP) {
    std::vector<float> tap = self->chain->readTap();
    g_value_take_boxed(value, g_bytes_new(tap.data(), tap.size() * sizeof(float)));
  } else {
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void finalize(GObject* object) {
  delete GST_KV_DSP(object)->chain;
  G_OBJECT_CLASS(gst_kv_dsp_parent_class)->finalize(object);
}

gboolean setup(GstAudioFilter* filter, const GstAudioInfo* info) {
  auto* self = GST_KV_DSP(filter);
  kv::audio::PcmFormat format;
  format.rate = GST_AUDIO_INFO_RATE(info);
  format.channels = GST_AUDIO_INFO_CHANNELS(info);
  switch (GST_AUDIO_INFO_FORMAT(info)) {
    case GST_AUDIO_FORMAT_S16LE: format.type = kv::audio::SampleType::S16; break;
    case GST_AUDIO_FORMAT_S24LE: format.type = kv::audio::SampleType::S24; break;
    case GST_AUDIO_FORMAT_S32LE: format.type = kv::audio::SampleType::S32; break;
    case GST_AUDIO_FORMAT_F32LE: format.type = kv::audio::SampleType::F32; break;
    default: return FALSE;
  }
  GST_DEBUG_OBJECT(self, "format %s, %d Hz, %d channels",
                   gst_audio_format_to_string(GST_AUDIO_INFO_FORMAT(info)), format.rate,
                   format.channels);
  return self->chain->configure(format);
}

// Both sides carry the same caps; a chosen layout narrows them, so the converter in front of
// the element mixes the decoder's channels down or up to it.
GstCaps* transformCaps(GstBaseTransform* trans, GstPadDirection direction, GstCaps* caps,
                       GstCaps* filter) {
  auto* self = GST_KV_DSP(trans);
  GstCaps* result = GST_BASE_TRANSFORM_CLASS(gst_kv_dsp_parent_class)
                        ->transform_caps(trans, direction, caps, filter);
  GST_OBJECT_LOCK(self);
  const gint channels = self->layoutChannels;
  const guint64 mask = self->layoutMask;
  GST_OBJECT_UNLOCK(self);
  if (channels <= 0) return result;
  GstCaps* layout = gst_caps_new_simple("audio/x-raw", "channels", G_TYPE_INT, channels, nullptr);
  if (mask != 0) gst_caps_set_simple(layout, "channel-mask", GST_TYPE_BITMASK, mask, nullptr);
  GstCaps* narrowed = gst_caps_intersect_full(result, layout, GST_CAPS_INTERSECT_FIRST);
  gst_caps_unref(layout);
  gst_caps_unref(result);
  return narrowed;
}

gboolean transformSize(GstBaseTransform* trans, GstPadDirection direction, GstCaps*, gsize size,
                       GstCaps*, gsize* otherSize) {
  const gint bpf = GST_AUDIO_FILTER_BPF(GST_AUDIO_FILTER(trans));
  if (bpf <= 0) return FALSE;
  if (direction == GST_PAD_SINK)
    *otherSize = Chain::maxOutputFrames(size / bpf) * bpf;
  else
    *otherSize = size;
  return TRUE;
}

GstClockTime outputTimeFor(GstKvDsp* self, GstClockTime pts) {
  const GstSegment& seg = self->inSegment;
  if (!self->haveSegment || seg.format != GST_FORMAT_TIME || pts < seg.start) return pts;
  return seg.start + GstClockTime(double(pts - seg.start) / self->chain->speedFactor());
}

GstFlowReturn pushTail(GstKvDsp* self) {
  const gint bpf = GST_AUDIO_FILTER_BPF(GST_AUDIO_FILTER(self));
  const gint rate = GST_AUDIO_FILTER_RATE(GST_AUDIO_FILTER(self));
  if (bpf <= 0 || rate <= 0) return GST_FLOW_OK;
  constexpr gsize kFrames = 8192;
  for (int round = 0; round < 1024; ++round) {
    g_autofree guint8* data = static_cast<guint8*>(g_malloc(kFrames * bpf));
    const std::size_t frames = self->chain->drain(data, kFrames);
    if (frames == 0) break;
    GST_LOG_OBJECT(self, "drained %" G_GSIZE_FORMAT " frames", frames);
    GstBuffer* buffer = gst_buffer_new_wrapped(g_steal_pointer(&data), frames * bpf);
    if (GST_CLOCK_TIME_IS_VALID(self->nextPts)) {
      const GstClockTime latency = GstClockTime(self->chain->latencySeconds() * GST_SECOND);
      GST_BUFFER_PTS(buffer) = self->nextPts > latency ? self->nextPts - latency : 0;
      GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale_int(frames, GST_SECOND, rate);
      self->nextPts += GST_BUFFER_DURATION(buffer);
    }
    const GstFlowReturn ret = gst_pad_push(GST_BASE_TRANSFORM_SRC_PAD(self), buffer);
    if (ret != GST_FLOW_OK) return ret;
  }
  return GST_FLOW_OK;
}

gboolean sinkEvent(GstBaseTransform* trans, GstEvent* event) {
  auto* self = GST_KV_DSP(trans);
  switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_SEGMENT: {
      GstSegment segment;
      gst_event_copy_segment(event, &segment);
      self->inSegment = segment;
      self->haveSegment = TRUE;
      self->nextPts = GST_CLOCK_TIME_NONE;
      if (segment.format == GST_FORMAT_TIME && segment.rate > 0) {
        GST_DEBUG_OBJECT(self, "segment rate %g consumed", segment.rate);
        self->chain->setSegmentRate(segment.rate);
        // Downstream sees real-time audio: rate 1 with the consumed rate as applied rate, and
        // no stop, since the number of samples now follows the speed.
        GstSegment out = segment;
        out.applied_rate = segment.rate * segment.applied_rate;
        out.rate = 1.0;
        out.stop = GST_CLOCK_TIME_NONE;
        out.duration = GST_CLOCK_TIME_NONE;
        const guint32 seqnum = gst_event_get_seqnum(event);
        gst_event_unref(event);
        event = gst_event_new_segment(&out);
        gst_event_set_seqnum(event, seqnum);
      } else {
        self->chain->setSegmentRate(1.0);
      }
      break;
    }
    case GST_EVENT_FLUSH_STOP:
      GST_DEBUG_OBJECT(self, "flush: chain reset");
      self->chain->reset();
      self->nextPts = GST_CLOCK_TIME_NONE;
      break;
    case GST_EVENT_EOS: pushTail(self); break;
    default: break;
  }
  return GST_BASE_TRANSFORM_CLASS(gst_kv_dsp_parent_class)->sink_event(trans, event);
}

// Controlled parameters follow their control sources at the stream time of each input buffer,
// taken from the segment as it came in (the one sent on has its rate consumed).
void beforeTransform(GstBaseTransform* trans, GstBuffer* buffer) {
  auto* self = GST_KV_DSP(trans);
  if (!self->haveSegment || self->inSegment.format != GST_FORMAT_TIME) return;
  const GstClockTime streamTime =
      gst_segment_to_stream_time(&self->inSegment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
  if (GST_CLOCK_TIME_IS_VALID(streamTime)) gst_object_sync_values(GST_OBJECT(trans), streamTime);
}

GstFlowReturn transform(GstBaseTransform* trans, GstBuffer* in, GstBuffer* out) {
  auto* self = GST_KV_DSP(trans);
  const gint bpf = GST_AUDIO_FILTER_BPF(GST_AUDIO_FILTER(trans));
  const gint rate = GST_AUDIO_FILTER_RATE(GST_AUDIO_FILTER(trans));
  if (bpf <= 0 || rate <= 0) return GST_FLOW_NOT_NEGOTIATED;
  std::size_t frames = 0;
  {
    const ScopedMap inMap(in, GST_MAP_READ), outMap(out, GST_MAP_WRITE);
    if (!inMap.mapped || !outMap.mapped) return GST_FLOW_ERROR;
    frames = self->chain->process(inMap.info.data, inMap.info.size / bpf, outMap.info.data,
                                  outMap.info.size / bpf);
  }
  gst_buffer_set_size(out, frames * bpf);

  // Reverse playback: the input's own timestamps (copied by the base class) stay.
  if (self->haveSegment && self->inSegment.rate < 0)
    return frames == 0 ? GST_BASE_TRANSFORM_FLOW_DROPPED : GST_FLOW_OK;
  const GstClockTime inPts = GST_BUFFER_PTS(in);
  if (GST_CLOCK_TIME_IS_VALID(inPts) &&
      (!GST_CLOCK_TIME_IS_VALID(self->nextPts) || GST_BUFFER_IS_DISCONT(in)))
    self->nextPts = outputTimeFor(self, inPts);
  GST_BUFFER_OFFSET(out) = GST_BUFFER_OFFSET_NONE;
  GST_BUFFER_OFFSET_END(out) = GST_BUFFER_OFFSET_NONE;
  if (!GST_CLOCK_TIME_IS_VALID(self->nextPts))
    return frames == 0 ? GST_BASE_TRANSFORM_FLOW_DROPPED : GST_FLOW_OK;
  const GstClockTime start = self->nextPts;
  self->nextPts += gst_util_uint64_scale_int(frames, GST_SECOND, rate);
  // Block-based stages delay the content; stamping the output that much earlier keeps it
  // with the video. What would fall before time 0 is the stages' leading silence: cut it.
  const GstClockTime latency = GstClockTime(self->chain->latencySeconds() * GST_SECOND);
  GstClockTime pts = start;
  std::size_t skip = 0;
  if (start >= latency) {
    pts = start - latency;
  } else {
    skip = std::min<std::size_t>(frames,
                                 gst_util_uint64_scale_int_ceil(latency - start, rate, GST_SECOND));
    pts = 0;
  }
  if (skip == frames) return GST_BASE_TRANSFORM_FLOW_DROPPED;
  if (skip > 0) gst_buffer_resize(out, gsize(skip) * bpf, gssize(frames - skip) * bpf);
  GST_BUFFER_PTS(out) = pts;
  GST_BUFFER_DURATION(out) = gst_util_uint64_scale_int(frames - skip, GST_SECOND, rate);
  return frames == 0 ? GST_BASE_TRANSFORM_FLOW_DROPPED : GST_FLOW_OK;
}

}  // namespace

static void gst_kv_dsp_class_init(GstKvDspClass* klass) {
  GST_DEBUG_CATEGORY_INIT(gst_kv_dsp_debug, "kvdsp", 0, "KorvaneDVD audio chain");
  auto* objectClass = G_OBJECT_CLASS(klass);
  auto* elementClass = GST_ELEMENT_CLASS(klass);
  auto* transClass = GST_BASE_TRANSFORM_CLASS(klass);
  auto* filterClass = GST_AUDIO_FILTER_CLASS(klass);

  objectClass->set_property = setProperty;
  objectClass->get_property = getProperty;
  objectClass->finalize = finalize;
  for (guint i = 0; i < guint(ParamId::Count); ++i)
    g_object_class_install_property(objectClass, PROP_FIRST_PARAM + i, makeSpec(kParamTable[i]));
  g_object_class_install_property(
      objectClass, PROP_TAP,
      g_param_spec_boxed(
          "tap", "tap", "The latest 40 ms of input before the chain, interleaved F32", G_TYPE_BYTES,
          static_cast<GParamFlags>(G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
  const auto layoutFlags = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property(
      objectClass, PROP_CHANNELS,
      g_param_spec_int("channels", "channels",
                       "Channel count the element takes (0: as the stream comes); the converter "
                       "in front mixes to it",
                       0, 8, 0, layoutFlags));
  g_object_class_install_property(
      objectClass, PROP_CHANNEL_MASK,
      g_param_spec_uint64("channel-mask", "channel-mask",
                          "Channel positions of that layout (GStreamer's mask; 0: the default)", 0,
                          G_MAXUINT64, 0, layoutFlags));

  gst_element_class_set_static_metadata(
      elementClass, "KorvaneDVD audio chain", "Filter/Effect/Audio",
      "Thirteen-stage audio effect chain with playback speed", "KorvaneDVD developers");
  g_autoptr(GstCaps) caps = gst_caps_from_string(KV_DSP_CAPS);
  gst_audio_filter_class_add_pad_templates(filterClass, caps);

  filterClass->setup = GST_DEBUG_FUNCPTR(setup);
  transClass->before_transform = GST_DEBUG_FUNCPTR(beforeTransform);
  transClass->transform = GST_DEBUG_FUNCPTR(transform);
  transClass->transform_size = GST_DEBUG_FUNCPTR(transformSize);
  transClass->transform_caps = GST_DEBUG_FUNCPTR(transformCaps);
  transClass->sink_event = GST_DEBUG_FUNCPTR(sinkEvent);
  transClass->passthrough_on_same_caps = FALSE;
}

static void gst_kv_dsp_init(GstKvDsp* self) {
  self->chain = new Chain();
  gst_segment_init(&self->inSegment, GST_FORMAT_TIME);
  self->nextPts = GST_CLOCK_TIME_NONE;
  self->haveSegment = FALSE;
  self->layoutChannels = 0;
  self->layoutMask = 0;
}

static gboolean plugin_init(GstPlugin* plugin) {
  return gst_element_register(plugin, "kvdsp", GST_RANK_NONE, GST_TYPE_KV_DSP);
}

#define PACKAGE "korvanedvd"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, kvdsp, "KorvaneDVD audio effect chain",
                  plugin_init, "0.1.0", "GPL", "KorvaneDVD", "https://korvanedvd.invalid")
