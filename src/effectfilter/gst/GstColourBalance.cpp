// kvcolourbalance: brightness, contrast, saturation and hue on packed YUY2, in place, with
// videobalance's property names, ranges and arithmetic (pixel/ColourBalance.h). It sits after
// the converter that feeds the effect filter: that converter has just written the buffer, so
// adjusting it in place needs no copy (a decoder's own pictures are still its references, and
// an element in front of the converter would have to copy each one first). Neutral values put
// it in passthrough.
#include "gst/GstColourBalance.h"

#include <gst/video/gstvideofilter.h>
#include <gst/video/video.h>

#include <mutex>

#include "pixel/ColourBalance.h"

GST_DEBUG_CATEGORY_STATIC(gst_kv_colour_balance_debug);
#define GST_CAT_DEFAULT gst_kv_colour_balance_debug

G_BEGIN_DECLS
#define GST_TYPE_KV_COLOUR_BALANCE (gst_kv_colour_balance_get_type())
G_DECLARE_FINAL_TYPE(GstKvColourBalance, gst_kv_colour_balance, GST, KV_COLOUR_BALANCE,
                     GstVideoFilter)
G_END_DECLS

struct _GstKvColourBalance {
  GstVideoFilter parent;
  // Set from the application's thread, read by the streaming thread at each frame.
  std::mutex* lock;
  kv::efl::ColourBalance* balance;
};

G_DEFINE_TYPE(GstKvColourBalance, gst_kv_colour_balance, GST_TYPE_VIDEO_FILTER)

namespace {

enum { PROP_0, PROP_BRIGHTNESS, PROP_CONTRAST, PROP_SATURATION, PROP_HUE };

GstStaticPadTemplate sinkTemplate = GST_STATIC_PAD_TEMPLATE(
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS(GST_VIDEO_CAPS_MAKE("YUY2")));
GstStaticPadTemplate srcTemplate = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(GST_VIDEO_CAPS_MAKE("YUY2")));

double* field(kv::efl::ColourBalance& b, guint id) {
  switch (id) {
    case PROP_BRIGHTNESS: return &b.brightness;
    case PROP_CONTRAST: return &b.contrast;
    case PROP_SATURATION: return &b.saturation;
    case PROP_HUE: return &b.hue;
    default: return nullptr;
  }
}

void setProperty(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  auto* self = GST_KV_COLOUR_BALANCE(object);
  bool neutral = false;
  {
    std::lock_guard guard(*self->lock);
    double* f = field(*self->balance, id);
    if (!f) {
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
      return;
    }
    *f = g_value_get_double(value);
    neutral = self->balance->isNeutral();
  }
  gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(self), neutral);
}

void getProperty(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  auto* self = GST_KV_COLOUR_BALANCE(object);
  std::lock_guard guard(*self->lock);
  if (double* f = field(*self->balance, id))
    g_value_set_double(value, *f);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

GstFlowReturn transformFrame(GstVideoFilter* filter, GstVideoFrame* frame) {
  auto* self = GST_KV_COLOUR_BALANCE(filter);
  kv::efl::ColourBalance balance;
  {
    std::lock_guard guard(*self->lock);
    balance = *self->balance;
  }
  if (balance.isNeutral()) return GST_FLOW_OK;
  const kv::efl::ColourBalancePixels pixels(balance);
  auto* data = static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(frame, 0));
  const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0);
  // An odd last pixel still has its pair's bytes in the row (YUY2 rows hold whole pairs).
  const int width = (GST_VIDEO_FRAME_WIDTH(frame) + 1) & ~1;
  for (int y = 0, h = GST_VIDEO_FRAME_HEIGHT(frame); y < h; ++y)
    pixels.applyToYuy2Row(data + std::ptrdiff_t(y) * stride, width);
  return GST_FLOW_OK;
}

void finalize(GObject* object) {
  auto* self = GST_KV_COLOUR_BALANCE(object);
  delete self->balance;
  delete self->lock;
  G_OBJECT_CLASS(gst_kv_colour_balance_parent_class)->finalize(object);
}

void installDouble(GObjectClass* klass, guint id, const char* name, double min, double max,
                   double neutral) {
  g_object_class_install_property(
      klass, id,
      g_param_spec_double(
          name, name, name, min, max, neutral,
          GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | GST_PARAM_CONTROLLABLE)));
}

}  // namespace

static void gst_kv_colour_balance_class_init(GstKvColourBalanceClass* klass) {
  auto* object = G_OBJECT_CLASS(klass);
  object->set_property = setProperty;
  object->get_property = getProperty;
  object->finalize = finalize;
  installDouble(object, PROP_BRIGHTNESS, "brightness", -1, 1, 0);
  installDouble(object, PROP_CONTRAST, "contrast", 0, 2, 1);
  installDouble(object, PROP_SATURATION, "saturation", 0, 2, 1);
  installDouble(object, PROP_HUE, "hue", -1, 1, 0);

  auto* element = GST_ELEMENT_CLASS(klass);
  gst_element_class_add_static_pad_template(element, &sinkTemplate);
  gst_element_class_add_static_pad_template(element, &srcTemplate);
  gst_element_class_set_static_metadata(
      element, "Korvane colour balance", "Filter/Effect/Video",
      "Brightness, contrast, saturation and hue on YUY2, in place", "KorvaneDVD");
  GST_VIDEO_FILTER_CLASS(klass)->transform_frame_ip = transformFrame;
  GST_DEBUG_CATEGORY_INIT(gst_kv_colour_balance_debug, "kvcolourbalance", 0,
                          "Korvane colour balance");
}

static void gst_kv_colour_balance_init(GstKvColourBalance* self) {
  self->lock = new std::mutex;
  self->balance = new kv::efl::ColourBalance;
  gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(self), TRUE);
}

gboolean kvRegisterColourBalance(GstPlugin* plugin) {
  return gst_element_register(plugin, "kvcolourbalance", GST_RANK_NONE, GST_TYPE_KV_COLOUR_BALANCE);
}
