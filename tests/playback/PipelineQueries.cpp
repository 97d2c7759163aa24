/*
 * Helpers that walk a pipeline's elements at every nesting depth, matching them by the name of
 * their factory, and that check whether an element's sink and src pads are both linked. Each
 * releases the references it takes, except findByFactory, whose result the caller must unref.
 */
#include "PipelineQueries.h"

namespace kv::playback::test {

GstElement* findByFactory(GstElement* pipeline, const char* factory) {
  GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline));
  GValue item = G_VALUE_INIT;
  GstElement* found = nullptr;
  while (!found && gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
    auto* e = GST_ELEMENT(g_value_get_object(&item));
    GstElementFactory* f = gst_element_get_factory(e);
    // The match is referenced before the value is reset, since the reset drops the iterator's hold
    // on the element.
    if (f && g_strcmp0(GST_OBJECT_NAME(f), factory) == 0) found = GST_ELEMENT(gst_object_ref(e));
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(it);
  return found;
}

int countByFactory(GstElement* pipeline, const char* factory) {
  GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline));
  GValue item = G_VALUE_INIT;
  int count = 0;
  while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
    GstElementFactory* f = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
    count += f && g_strcmp0(GST_OBJECT_NAME(f), factory) == 0;
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(it);
  return count;
}

// An element without a static pad named sink or src counts as not linked.
bool linkedThrough(GstElement* element) {
  GstPad* in = gst_element_get_static_pad(element, "sink");
  GstPad* out = gst_element_get_static_pad(element, "src");
  const bool linked = in && out && gst_pad_is_linked(in) && gst_pad_is_linked(out);
  if (in) gst_object_unref(in);
  if (out) gst_object_unref(out);
  return linked;
}

}  // namespace kv::playback::test
