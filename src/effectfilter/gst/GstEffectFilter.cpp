// The "kveffectfilter" element: GStreamer glue around kv::efl::EffectFilter.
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
#include "gst/CapsRules.h"

GST_DEBUG_CATEGORY_STATIC(kv_effect_filter_debug);
#define GST_CAT_DEFAULT kv_effect_filter_debug

using namespace kvefl;
using kv::efl::EffectFilter;

struct GstKvEffectFilter {
  GstBaseTransform parent;
  EffectFilter* filter;
  GstVideoInfo inInfo;
  GstVideoInfo outInfo;
  gsize outStride;             // row stride of the output type in force
  gboolean strideProvisional;  // the first buffer after set_caps may settle the stride silently
  gboolean connectPending;     // sink linked, input type not yet set
  gboolean hasCaps;            // inInfo and outInfo hold negotiated caps
};

struct GstKvEffectFilterClass {
  GstBaseTransformClass parent_class;
};

G_DEFINE_TYPE(GstKvEffectFilter, gst_kv_effect_filter, GST_TYPE_BASE_TRANSFORM)

namespace {

enum { PROP_0, PROP_VERTICAL_FLIP, PROP_FRAME_RATE };
enum { SIGNAL_QUERY_INTERFACE, SIGNAL_FIND_PIN, SIGNAL_COUNT };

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

GstKvEffectFilter* self(gpointer p) { return reinterpret_cast<GstKvEffectFilter*>(p); }

// The held frame keeps the input buffer (mapped) alive instead of copying it.
struct MappedBuffer {
  GstBuffer* buffer = nullptr;
  GstMapInfo map{};
  ~MappedBuffer() {
    if (buffer) {
      gst_buffer_unmap(buffer, &map);
      gst_buffer_unref(buffer);
    }
  }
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
  GST_OBJECT_LOCK(self(data));
  self(data)->connectPending = TRUE;
  GST_OBJECT_UNLOCK(self(data));
}

void onSinkUnlinked(GstPad*, GstPad*, gpointer data) {
  GST_OBJECT_LOCK(self(data));
  self(data)->connectPending = FALSE;
  GST_OBJECT_UNLOCK(self(data));
  self(data)->filter->breakInputConnect();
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
  GstKvEffectFilter* e = self(trans);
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
    e->filter->setOutputFormat(outHeader, target);
  }
  if (!e->hasCaps || !gst_video_info_is_equal(&in, &e->inInfo)) {
    e->inInfo = in;
    e->filter->setInputFormat(kv::efl::headerFromInfo(in), GST_VIDEO_INFO_PLANE_STRIDE(&in, 0));
  }
  e->hasCaps = TRUE;
  GST_OBJECT_LOCK(e);
  const gboolean completes = e->connectPending;
  e->connectPending = FALSE;
  GST_OBJECT_UNLOCK(e);
  if (completes) e->filter->completeInputConnect();
  return TRUE;
}

gboolean acceptCaps(GstBaseTransform* trans, GstPadDirection direction, GstCaps* caps) {
  if (direction == GST_PAD_SINK && kv::efl::checkInputCaps(caps) != S_OK) return FALSE;
  return GST_BASE_TRANSFORM_CLASS(gst_kv_effect_filter_parent_class)
      ->accept_caps(trans, direction, caps);
}

gboolean sinkEvent(GstBaseTransform* trans, GstEvent* event) {
  if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_START) self(trans)->filter->clearHeldFrame();
  return GST_BASE_TRANSFORM_CLASS(gst_kv_effect_filter_parent_class)->sink_event(trans, event);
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
  GstKvEffectFilter* e = self(trans);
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
  auto held = std::make_shared<MappedBuffer>();
  if (mayWrite && gst_buffer_is_writable(inbuf) &&
      gst_buffer_map(inbuf, &held->map, GST_MAP_READWRITE)) {
    frame.writable = true;
  } else if (!gst_buffer_map(inbuf, &held->map, GST_MAP_READ)) {
    GST_ELEMENT_ERROR(e, STREAM, FAILED, ("Cannot read the input frame"), (nullptr));
    return false;
  }
  held->buffer = gst_buffer_ref(inbuf);
  frame.data = held->map.data;
  frame.size = held->map.size;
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
  GstKvEffectFilter* e = self(trans);

  const GstVideoMeta* meta = gst_buffer_get_video_meta(outbuf);
  const gsize stride = meta ? static_cast<gsize>(meta->stride[0]) : e->outStride;
  const bool strideChanged = stride != e->outStride;
  const bool adoptSilently = strideChanged && e->strideProvisional;
  e->strideProvisional = FALSE;
  if (strideChanged) {
    kv::efl::PictureHeader header;
    kv::efl::Rect target;
    outputTypeForStride(e->outInfo, stride, header, target);
    e->outStride = stride;
    if (adoptSilently) {
      e->filter->setOutputFormat(header, target);
    } else {
      GstMapInfo out;
      if (!gst_buffer_map(outbuf, &out, GST_MAP_WRITE)) return outputMapFailed(e);
      e->filter->transformNewOutputType(header, target, out.data, out.size);
      gst_buffer_unmap(outbuf, &out);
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

  GstMapInfo out;
  if (!gst_buffer_map(outbuf, &out, GST_MAP_WRITE)) return outputMapFailed(e);
  if (outOffset < out.size) e->filter->transform(frame, out.data + outOffset, out.size - outOffset);
  gst_buffer_unmap(outbuf, &out);
  // The buffer keeps the size its video layout needs; the rows written are the picture's.
  return GST_FLOW_OK;
}

GstStateChangeReturn changeState(GstElement* element, GstStateChange transition) {
  // Stopping keeps the frame for snapshots, but in a copy: the input buffer goes back to
  // upstream before its pool shuts down.
  if (transition == GST_STATE_CHANGE_PAUSED_TO_READY) self(element)->filter->copyHeldFrame();
  const GstStateChangeReturn ret =
      GST_ELEMENT_CLASS(gst_kv_effect_filter_parent_class)->change_state(element, transition);
  if (transition == GST_STATE_CHANGE_READY_TO_PAUSED) self(element)->filter->clearHeldFrame();
  return ret;
}

void setProperty(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  switch (id) {
    case PROP_VERTICAL_FLIP:
      self(object)->filter->SetVerticalFlip(g_value_get_boolean(value) ? 1 : 0);
      break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void getProperty(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  switch (id) {
    case PROP_VERTICAL_FLIP: g_value_set_boolean(value, self(object)->filter->flip()); break;
    case PROP_FRAME_RATE: g_value_set_double(value, self(object)->filter->frameRate()); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void finalize(GObject* object) {
  GstKvEffectFilter* e = self(object);
  if (e->filter) {
    e->filter->breakInputConnect();
    e->filter->Release();  // interface pointers handed out keep the object alive
    e->filter = nullptr;
  }
  G_OBJECT_CLASS(gst_kv_effect_filter_parent_class)->finalize(object);
}

}  // namespace

static void gst_kv_effect_filter_class_init(GstKvEffectFilterClass* klass) {
  GST_DEBUG_CATEGORY_INIT(kv_effect_filter_debug, "kveffectfilter", 0, "Korvane Effect Filter");
  auto* gobject = G_OBJECT_CLASS(klass);
  auto* element = GST_ELEMENT_CLASS(klass);
  auto* base = GST_BASE_TRANSFORM_CLASS(klass);

  gobject->set_property = setProperty;
  gobject->get_property = getProperty;
  gobject->finalize = finalize;
  g_object_class_install_property(
      gobject, PROP_VERTICAL_FLIP,
      g_param_spec_boolean(
          "vertical-flip", "Vertical flip",
          "Write output rows bottom to top (same flag as SetVerticalFlip)", FALSE,
          GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | GST_PARAM_MUTABLE_PLAYING)));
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
  element->change_state = changeState;

  base->set_caps = setCaps;
  base->accept_caps = acceptCaps;
  base->sink_event = sinkEvent;
  base->transform = transform;
  base->prepare_output_buffer = prepareOutputBuffer;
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
                              gst_kv_effect_filter_get_type());
}

#define PACKAGE "korvanedvd"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, kvefl,
                  "Korvane effect filter: YUY2 pass-through with flip, overlays and snapshots",
                  plugin_init, "0.1.0", "GPL", "KorvaneDVD", "https://korvanedvd.invalid/")
