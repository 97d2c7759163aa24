/* A minimal GStreamer plugin standing for a module of the codec folder: one element,
 * "kvmediatestfilter", a pass-through bin registered with rank NONE. */
#include <gst/gst.h>

typedef struct {
  GstBin parent;
} KvMediaTestFilter;

typedef struct {
  GstBinClass parent_class;
} KvMediaTestFilterClass;

G_DEFINE_TYPE(KvMediaTestFilter, kv_media_test_filter, GST_TYPE_BIN)

static void kv_media_test_filter_class_init(KvMediaTestFilterClass* klass) {
  gst_element_class_set_static_metadata(GST_ELEMENT_CLASS(klass), "Korvane media test filter",
                                        "Filter", "Stands for a codec module in tests",
                                        "KorvaneDVD");
}

static void kv_media_test_filter_init(KvMediaTestFilter* self) { (void)self; }

static gboolean plugin_init(GstPlugin* plugin) {
  return gst_element_register(plugin, "kvmediatestfilter", GST_RANK_NONE,
                              kv_media_test_filter_get_type());
}

#define PACKAGE "korvanedvd"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, kvmediatest, "KorvaneDVD media test plugin",
                  plugin_init, "0.1", "GPL", "KorvaneDVD", "https://example.invalid")
