// kveffectfilter: GStreamer glue around kv::efl::EffectFilter. Packed YUY2 video passes through
// with a vertical flip, alpha-blended overlay pictures, a frame-rate estimate and snapshots of
// the current frame. The player reaches the filter object through the "query-interface" and
// "find-pin" action signals (kvefl/EffectElement.h); the plugin registers it with rank NONE.
//
//   GST_PLUGIN_PATH=<build>/stage/lib/korvanedvd/KVCodecs gst-launch-1.0 videotestsrc
//       num-buffers=50 ! video/x-raw,format=YUY2,width=720,height=480
//       ! kveffectfilter vertical-flip=true ! fakesink sync=false
//
// Mapping of the filter's events onto GStreamer:
//   input media type set     -> set_caps (the sink caps; also the output caps, which equal them)
//   input connection made    -> the first set_caps after the sink pad was linked
//   input connection broken  -> the sink pad's "unlinked" signal
//   flush start              -> the FLUSH_START event
//   stopped to paused        -> the READY to PAUSED state change
//   new output type carried  -> an output buffer whose row stride (its GstVideoMeta) differs
//                               from the one in force
#include <gst/base/gstbasetransform.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstring>
#include <memory>

#include "core/EffectFilter.h"
#include "gst/GstColourBalance.h"
#include "gst/CapsRules.h"

GST_DEBUG_CATEGORY_STATIC(gst_kv_effect_filter_debug);
#define GST_CAT_DEFAULT gst_kv_effect_filter_debug

using namespace kvefl;
using kv::efl::EffectFilter;

G_BEGIN_DECLS
#define GST_TYPE_KV_EFFECT_FILTER (gst_kv_effect_filter_get_type())
G_DECLARE_FINAL_TYPE(GstKvEffectFilter, gst_kv_effect_filter, GST, KV_EFFECT_FILTER,
                     GstBaseTransform)
G_END_DECLS

struct _GstKvEffectFilter {
  GstBaseTransform parent;

  // The filter object: created with the element, it outlives it while interface pointers handed
  // out still hold references. It keeps three locks of its own, always taken in the order
  // sample, overlay, item (core/EffectFilter.h): the transform holds the sample lock for a whole
  // frame but the overlay lock only while it blends, so interface calls from other threads
  // never wait for a frame's copy.
  EffectFilter* filter;

  // protects: connectPending (GST_OBJECT_LOCK). The sink pad's "linked" and "unlinked" signals
  // set it on the thread that links; set_caps takes it on the streaming thread.
  gboolean connectPending;  // sink linked, input type not yet set

  // Streaming thread only (set_caps, prepare_output_buffer, transform): no lock.
  GstVideoInfo inInfo;
  GstVideoInfo outInfo;
  gsize outStride;             // row stride of the output type in force
  gboolean strideProvisional;  // the first buffer after set_caps may settle the stride silently
  gboolean hasCaps;            // inInfo and outInfo hold negotiated caps
};

G_DEFINE_TYPE(GstKvEffectFilter, gst_kv_effect_filter, GST_TYPE_BASE_TRANSFORM)

namespace {

enum { PROP_0, PROP_VERTICAL_FLIP, PROP_FRAME_RATE };

// Run-time pin names and the pads that answer them.
struct PinName {
  const char* pin;
  const char* pad;
};
constexpr PinName kPinNames[] = {{"In", "sink"}, {"Out", "src"}};

GstStaticPadTemplate sinkTemplate = GST_STATIC_PAD_TEMPLATE(
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS(GST_VIDEO_CAPS_MAKE("YUY2")));
GstStaticPadTemplate srcTemplate = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(GST_VIDEO_CAPS_MAKE("YUY2")));

// A buffer mapped, with a reference of its own, for as long as the object lives. The held frame
// keeps the input buffer alive this way instead of copying it.
class BufferMap {
 public:
  BufferMap(GstBuffer* buffer, GstMapFlags flags) {
    // Mapped before the reference is taken: a write map needs the buffer writable.
    if (gst_buffer_map(buffer, &map_, flags)) buffer_ = gst_buffer_ref(buffer);
  }
  ~BufferMap() {
    if (!buffer_) return;
    gst_buffer_unmap(buffer_, &map_);
    gst_buffer_unref(buffer_);
  }
  BufferMap(const BufferMap&) = delete;
  BufferMap& operator=(const BufferMap&) = delete;

  explicit operator bool() const { return buffer_ != nullptr; }
  guint8* data() const { return map_.data; }
  gsize size() const { return map_.size; }

 private:
  GstBuffer* buffer_ = nullptr;
  GstMapInfo map_{};
};

gint queryInterface(GstKvEffectFilter* e, gpointer iid, gpointer object) {
  if (!iid || !object) return E_POINTER;
  return e->filter->QueryInterface(*static_cast<const IID*>(iid), static_cast<void**>(object));
}

gint findPin(GstKvEffectFilter* e, const gchar* name, gpointer out) {
  if (!out) return E_POINTER;
  auto** pad = static_cast<GstPad**>(out);
  *pad = nullptr;
  for (const PinName& p : kPinNames) {
    if (name && std::strcmp(name, p.pin) == 0) {
      *pad = gst_element_get_static_pad(GST_ELEMENT(e), p.pad);
      return *pad ? S_OK : VFW_E_NOT_FOUND;
    }
  }
  return VFW_E_NOT_FOUND;
}

void onSinkLinked(GstPad*, GstPad*, gpointer data) {
  GstKvEffectFilter* e = GST_KV_EFFECT_FILTER(data);
  GST_OBJECT_LOCK(e);
  e->connectPending = TRUE;
  GST_OBJECT_UNLOCK(e);
}

void onSinkUnlinked(GstPad*, GstPad*, gpointer data) {
  GstKvEffectFilter* e = GST_KV_EFFECT_FILTER(data);
  GST_OBJECT_LOCK(e);
  e->connectPending = FALSE;
  GST_OBJECT_UNLOCK(e);
  GST_DEBUG_OBJECT(e, "input unlinked: connection broken");
  e->filter->breakInputConnect();
}

// Header and target rectangle for output rows `stride` bytes apart: a stride wider than the
// picture keeps the picture's size as the target rectangle.
void outputTypeForStride(const GstVideoInfo& out, gsize stride, kv::efl::PictureHeader& header,
                         kv::efl::Rect& target) {
  header = kv::efl::headerFromInfo(out);
  header.width = static_cast<int>(stride / 2);
  target = {};
  if (stride != static_cast<gsize>(GST_VIDEO_INFO_WIDTH(&out)) * 2)
    target = {0, 0, GST_VIDEO_INFO_WIDTH(&out), GST_VIDEO_INFO_HEIGHT(&out)};
}

gboolean setCaps(GstBaseTransform* trans, GstCaps* incaps, GstCaps* outcaps) {
  GstKvEffectFilter* e = GST_KV_EFFECT_FILTER(trans);
  if (kv::efl::checkTransformCaps(incaps, outcaps) != S_OK) return FALSE;
  GstVideoInfo in, out;
  if (!gst_video_info_from_caps(&in, incaps) || !gst_video_info_from_caps(&out, outcaps))
    return FALSE;
  // Downstream asking for a new allocation renegotiates with the same caps: that sets no new
  // type, and the output geometry in force stays until a buffer shows a different one.
  if (!e->hasCaps || !gst_video_info_is_equal(&out, &e->outInfo)) {
    e->outInfo = out;
    e->outStride = GST_VIDEO_INFO_PLANE_STRIDE(&out, 0);
    e->strideProvisional = TRUE;
    kv::efl::PictureHeader outHeader;
    kv::efl::Rect target;
    outputTypeForStride(out, e->outStride, outHeader, target);
    GST_DEBUG_OBJECT(e, "output type %" GST_PTR_FORMAT ", stride %" G_GSIZE_FORMAT, outcaps,
                     e->outStride);
    e->filter->setOutputFormat(outHeader, target);
  }
  if (!e->hasCaps || !gst_video_info_is_equal(&in, &e->inInfo)) {
    e->inInfo = in;
    GST_DEBUG_OBJECT(e, "input type %" GST_PTR_FORMAT, incaps);
    e->filter->setInputFormat(kv::efl::headerFromInfo(in), GST_VIDEO_INFO_PLANE_STRIDE(&in, 0));
  }
  e->hasCaps = TRUE;
  GST_OBJECT_LOCK(e);
  const gboolean completes = e->connectPending;
  e->connectPending = FALSE;
  GST_OBJECT_UNLOCK(e);
  if (completes) {
    GST_DEBUG_OBJECT(e, "input connection completed");
    e->filter->completeInputConnect();
  }
  return TRUE;
}

gboolean acceptCaps(GstBaseTransform* trans, GstPadDirection direction, GstCaps* caps) {
  if (direction == GST_PAD_SINK && kv::efl::checkInputCaps(caps) != S_OK) return FALSE;
  return GST_BASE_TRANSFORM_CLASS(gst_kv_effect_filter_parent_class)
      ->accept_caps(trans, direction, caps);
}

gboolean sinkEvent(GstBaseTransform* trans, GstEvent* event) {
  if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_START) {
    GST_DEBUG_OBJECT(trans, "flush: held frame cleared");
    GST_KV_EFFECT_FILTER(trans)->filter->clearHeldFrame();
  }
  return GST_BASE_TRANSFORM_CLASS(gst_kv_effect_filter_parent_class)->sink_event(trans, event);
}

// vertical-flip is controllable: a control binding sets it at each frame's stream time, before
// prepareOutputBuffer decides whether the frame passes unchanged.
void beforeTransform(GstBaseTransform* trans, GstBuffer* buffer) {
  if (trans->segment.format != GST_FORMAT_TIME) return;
  const GstClockTime streamTime =
      gst_segment_to_stream_time(&trans->segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
  if (GST_CLOCK_TIME_IS_VALID(streamTime)) gst_object_sync_values(GST_OBJECT(trans), streamTime);
}

GstFlowReturn outputMapFailed(GstKvEffectFilter* e) {
  GST_ELEMENT_ERROR(e, STREAM, FAILED, ("Cannot write the output frame"), (nullptr));
  return GST_FLOW_ERROR;
}

// Row stride and first-row offset of a buffer: its video meta, else the caps' layout.
gsize strideOf(GstBuffer* buffer, const GstVideoInfo& info, gsize* offset) {
  const GstVideoMeta* meta = gst_buffer_get_video_meta(buffer);
  *offset = meta ? meta->offset[0] : 0;
  return meta && meta->stride[0] > 0 ? static_cast<gsize>(meta->stride[0])
                                     : static_cast<gsize>(GST_VIDEO_INFO_PLANE_STRIDE(&info, 0));
}

// A frame with nothing to change leaves as the buffer that came in: no copy on the video
// thread. It must already have the output layout in force, so the sink sees no new type.
GstFlowReturn prepareOutputBuffer(GstBaseTransform* trans, GstBuffer* inbuf, GstBuffer** outbuf) {
  GstKvEffectFilter* e = GST_KV_EFFECT_FILTER(trans);
  if (e->hasCaps) {
    gsize offset = 0;
    const gsize stride = strideOf(inbuf, e->inInfo, &offset);
    if (offset == 0 && stride == e->outStride &&
        e->filter->passesUnchanged(stride, gst_buffer_get_size(inbuf))) {
      *outbuf = inbuf;
      return GST_FLOW_OK;
    }
  }
  return GST_BASE_TRANSFORM_CLASS(gst_kv_effect_filter_parent_class)
      ->prepare_output_buffer(trans, inbuf, outbuf);
}

// Maps the input for the filter (for writing when nobody shares it and `mayWrite`) and
// fills `frame`; the frame keeps the buffer mapped for as long as it is held.
bool mapInput(GstKvEffectFilter* e, GstBuffer* inbuf, bool mayWrite, kv::efl::InputFrame& frame) {
  std::shared_ptr<BufferMap> held;
  if (mayWrite && gst_buffer_is_writable(inbuf)) {
    held = std::make_shared<BufferMap>(inbuf, GST_MAP_READWRITE);
    frame.writable = bool(*held);
  }
  if (!frame.writable) held = std::make_shared<BufferMap>(inbuf, GST_MAP_READ);
  if (!*held) {
    GST_ELEMENT_ERROR(e, STREAM, FAILED, ("Cannot read the input frame"), (nullptr));
    return false;
  }
  frame.data = held->data();
  frame.size = held->size();
  // Upstream may lay rows out its own way (a padded pool); its meta says how.
  if (const GstVideoMeta* in = gst_buffer_get_video_meta(inbuf);
      in && in->offset[0] < frame.size && in->stride[0] > 0) {
    frame.data += in->offset[0];
    frame.size -= in->offset[0];
    frame.stride = static_cast<std::size_t>(in->stride[0]);
  }
  frame.owner = std::move(held);
  if (GST_BUFFER_PTS_IS_VALID(inbuf)) {
    frame.hasStartTime = true;
    frame.startTime = static_cast<std::int64_t>(GST_BUFFER_PTS(inbuf) / 100);
  }
  return true;
}

GstFlowReturn transform(GstBaseTransform* trans, GstBuffer* inbuf, GstBuffer* outbuf) {
  GstKvEffectFilter* e = GST_KV_EFFECT_FILTER(trans);

  const GstVideoMeta* meta = gst_buffer_get_video_meta(outbuf);
  const gsize stride = meta ? static_cast<gsize>(meta->stride[0]) : e->outStride;
  const bool strideChanged = stride != e->outStride;
  const bool adoptSilently = strideChanged && e->strideProvisional;
  e->strideProvisional = FALSE;
  if (strideChanged) {
    GST_DEBUG_OBJECT(e, "output stride %" G_GSIZE_FORMAT " -> %" G_GSIZE_FORMAT "%s", e->outStride,
                     stride, adoptSilently ? "" : ": new output type, black frame");
    kv::efl::PictureHeader header;
    kv::efl::Rect target;
    outputTypeForStride(e->outInfo, stride, header, target);
    e->outStride = stride;
    if (adoptSilently) {
      e->filter->setOutputFormat(header, target);
    } else {
      const BufferMap out(outbuf, GST_MAP_WRITE);
      if (!out) return outputMapFailed(e);
      e->filter->transformNewOutputType(header, target, out.data(), out.size());
      return GST_FLOW_OK;
    }
  }
  const gsize outOffset = meta ? meta->offset[0] : 0;

  kv::efl::InputFrame frame;
  if (outbuf == inbuf) {
    // Passed on unchanged (prepareOutputBuffer): only held and counted. Read-only, as the
    // same buffer travels on downstream.
    if (!mapInput(e, inbuf, false, frame)) return GST_FLOW_ERROR;
    e->filter->passThrough(frame);
    return GST_FLOW_OK;
  }
  if (!mapInput(e, inbuf, true, frame)) return GST_FLOW_ERROR;

  const BufferMap out(outbuf, GST_MAP_WRITE);
  if (!out) return outputMapFailed(e);
  if (outOffset < out.size())
    e->filter->transform(frame, out.data() + outOffset, out.size() - outOffset);
  // The buffer keeps the size its video layout needs; the rows written are the picture's.
  return GST_FLOW_OK;
}

GstStateChangeReturn changeState(GstElement* element, GstStateChange transition) {
  EffectFilter* filter = GST_KV_EFFECT_FILTER(element)->filter;
  // Stopping keeps the frame for snapshots, but in a copy: the input buffer goes back to
  // upstream before its pool shuts down.
  if (transition == GST_STATE_CHANGE_PAUSED_TO_READY) filter->copyHeldFrame();
  const GstStateChangeReturn ret =
      GST_ELEMENT_CLASS(gst_kv_effect_filter_parent_class)->change_state(element, transition);
  if (transition == GST_STATE_CHANGE_READY_TO_PAUSED) filter->clearHeldFrame();
  return ret;
}

void setProperty(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  GstKvEffectFilter* e = GST_KV_EFFECT_FILTER(object);
  switch (id) {
    case PROP_VERTICAL_FLIP: e->filter->SetVerticalFlip(g_value_get_boolean(value) ? 1 : 0); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void getProperty(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  GstKvEffectFilter* e = GST_KV_EFFECT_FILTER(object);
  switch (id) {
    case PROP_VERTICAL_FLIP: g_value_set_boolean(value, e->filter->flip()); break;
    case PROP_FRAME_RATE: g_value_set_double(value, e->filter->frameRate()); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void finalize(GObject* object) {
  GstKvEffectFilter* e = GST_KV_EFFECT_FILTER(object);
  if (e->filter) {
    e->filter->breakInputConnect();
    e->filter->Release();  // interface pointers handed out keep the object alive
    e->filter = nullptr;
  }
  G_OBJECT_CLASS(gst_kv_effect_filter_parent_class)->finalize(object);
}

}  // namespace

static void gst_kv_effect_filter_class_init(GstKvEffectFilterClass* klass) {
  GST_DEBUG_CATEGORY_INIT(gst_kv_effect_filter_debug, "kveffectfilter", 0, "Korvane Effect Filter");
  auto* gobject = G_OBJECT_CLASS(klass);
  auto* element = GST_ELEMENT_CLASS(klass);
  auto* base = GST_BASE_TRANSFORM_CLASS(klass);

  gobject->set_property = setProperty;
  gobject->get_property = getProperty;
  gobject->finalize = finalize;
  g_object_class_install_property(
      gobject, PROP_VERTICAL_FLIP,
      g_param_spec_boolean("vertical-flip", "Vertical flip",
                           "Write output rows bottom to top (same flag as SetVerticalFlip)", FALSE,
                           GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                       GST_PARAM_CONTROLLABLE | GST_PARAM_MUTABLE_PLAYING)));
  g_object_class_install_property(
      gobject, PROP_FRAME_RATE,
      g_param_spec_double(
          "frame-rate", "Frame rate", "Running estimate from buffer timestamps, frames per second",
          -G_MAXDOUBLE, G_MAXDOUBLE, 0.0, GParamFlags(G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));

  g_signal_new_class_handler("query-interface", G_TYPE_FROM_CLASS(klass),
                             GSignalFlags(G_SIGNAL_RUN_LAST | G_SIGNAL_ACTION),
                             G_CALLBACK(queryInterface), nullptr, nullptr, nullptr, G_TYPE_INT, 2,
                             G_TYPE_POINTER, G_TYPE_POINTER);
  g_signal_new_class_handler(
      "find-pin", G_TYPE_FROM_CLASS(klass), GSignalFlags(G_SIGNAL_RUN_LAST | G_SIGNAL_ACTION),
      G_CALLBACK(findPin), nullptr, nullptr, nullptr, G_TYPE_INT, 2, G_TYPE_STRING, G_TYPE_POINTER);

  gst_element_class_set_static_metadata(
      element, kEffectFilterName, "Filter/Effect/Video",
      "Passes YUY2 video through with vertical flip, overlay pictures, a frame-rate estimate "
      "and snapshots of the current frame",
      "KorvaneDVD developers");
  gst_element_class_add_static_metadata(element, "class-id", kEffectFilterClassId);
  gst_element_class_add_static_pad_template(element, &sinkTemplate);
  gst_element_class_add_static_pad_template(element, &srcTemplate);
  element->change_state = GST_DEBUG_FUNCPTR(changeState);

  base->set_caps = GST_DEBUG_FUNCPTR(setCaps);
  base->accept_caps = GST_DEBUG_FUNCPTR(acceptCaps);
  base->sink_event = GST_DEBUG_FUNCPTR(sinkEvent);
  base->before_transform = GST_DEBUG_FUNCPTR(beforeTransform);
  base->transform = GST_DEBUG_FUNCPTR(transform);
  base->prepare_output_buffer = GST_DEBUG_FUNCPTR(prepareOutputBuffer);
  base->passthrough_on_same_caps = FALSE;
}

static void gst_kv_effect_filter_init(GstKvEffectFilter* e) {
  e->filter = EffectFilter::create();
  gst_video_info_init(&e->inInfo);
  gst_video_info_init(&e->outInfo);
  e->outStride = 0;
  e->strideProvisional = TRUE;
  e->connectPending = FALSE;
  e->hasCaps = FALSE;
  GstPad* sink = GST_BASE_TRANSFORM_SINK_PAD(e);
  g_signal_connect(sink, "linked", G_CALLBACK(onSinkLinked), e);
  g_signal_connect(sink, "unlinked", G_CALLBACK(onSinkUnlinked), e);
}

static gboolean plugin_init(GstPlugin* plugin) {
  // Rank NONE: the player raises it when it loads the codec folder.
  return gst_element_register(plugin, kEffectFilterFactory, GST_RANK_NONE,
                              GST_TYPE_KV_EFFECT_FILTER) &&
         kvRegisterColourBalance(plugin);
}

#define PACKAGE "korvanedvd"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, kvefl,
                  "Korvane effect filter: YUY2 pass-through with flip, overlays and snapshots; colour balance",
                  plugin_init, "0.1.0", "GPL", "KorvaneDVD", "https://korvanedvd.invalid/")
