#include "SolidFrames.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kv::playback::test {

void playSolidColour(FrameStore& store, const char* format, int width, int height, int parN,
                     int parD, int frames, const char* colorimetry) {
  if (!gst_is_initialized()) gst_init(nullptr, nullptr);
  ASSERT_EQ(setenv("KORVANEDVD_SINK_SYNC", "0", 1), 0);
  GstElement* pipe = gst_pipeline_new(nullptr);
  GstElement* src = gst_element_factory_make("videotestsrc", nullptr);
  GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
  GstElement* sink = makeVideoSink(store);
  ASSERT_TRUE(pipe && src && filter && sink);
  // ARGB 0xff2040c0: B G R x in memory is c0 40 20 xx.
  gst_util_set_object_arg(G_OBJECT(src), "pattern", "solid-color");
  g_object_set(src, "foreground-color", 0xff2040c0u, "num-buffers", frames, nullptr);
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, format, "width",
                                      G_TYPE_INT, width, "height", G_TYPE_INT, height,
                                      "pixel-aspect-ratio", GST_TYPE_FRACTION, parN, parD,
                                      "framerate", GST_TYPE_FRACTION, 25, 1, nullptr);
  if (colorimetry) gst_caps_set_simple(caps, "colorimetry", G_TYPE_STRING, colorimetry, nullptr);
  g_object_set(filter, "caps", caps, nullptr);
  gst_caps_unref(caps);
  gst_bin_add_many(GST_BIN(pipe), src, filter, sink, nullptr);
  ASSERT_TRUE(gst_element_link_many(src, filter, sink, nullptr));
  gst_element_set_state(pipe, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipe);
  GstMessage* end = gst_bus_timed_pop_filtered(
      bus, 10 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  EXPECT_TRUE(end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS);
  if (end) gst_message_unref(end);
  gst_object_unref(bus);
  gst_element_set_state(pipe, GST_STATE_NULL);
  gst_object_unref(pipe);
}

}  // namespace kv::playback::test
