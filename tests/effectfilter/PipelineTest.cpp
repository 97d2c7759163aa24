// The kveffectfilter element from the codec folder in real pipelines.
#include <gtest/gtest.h>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/controller/gstdirectcontrolbinding.h>
#include <gst/controller/gstinterpolationcontrolsource.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestPictures.h"
#include "kvefl/EffectElement.h"
#include "support/ElementProperties.h"
#include "support/TestEnv.h"

namespace {

using namespace kvefl;
using kv::efl::test::blended;
using kv::efl::test::Surface;

class EffectPipeline : public testing::Test {
 protected:
  // Runs once before any test of the suite: initialises GStreamer and scans the codec subfolder of
  // the stage directory, so that factory lookups and gst_parse_launch below can find the effect
  // filter.
  static void SetUpTestSuite() {
    gst_init(nullptr, nullptr);
    const QByteArray codecs =
        (kv::test::stageDir() + QStringLiteral("/" KV_CODEC_SUBDIR)).toLocal8Bit();
    gst_registry_scan_path(gst_registry_get(), codecs.constData());
  }

  // Also called in the middle of tests to drop a reference pipeline before the next one is built.
  // Going to NULL before the unref stops the streaming threads. Resetting the pointer makes the
  // automatic call after the test do nothing.
  void TearDown() override {
    if (pipeline_) {
      gst_element_set_state(pipeline_, GST_STATE_NULL);
      gst_object_unref(pipeline_);
      pipeline_ = nullptr;
    }
  }

  // Builds the pipeline; `out` names its appsink.
  void build(const std::string& description) {
    GError* error = nullptr;
    // gst_parse_launch can hand back a pipeline and still set an error, for example when two
    // elements fail to link, so both the error and the pointer are checked.
    pipeline_ = gst_parse_launch(description.c_str(), &error);
    ASSERT_EQ(error, nullptr) << error->message;
    ASSERT_NE(pipeline_, nullptr);
  }
  GstElement* byName(const char* name) {
    // gst_bin_get_by_name returns a new reference; it is dropped at once, so the pointer stays
    // valid only while pipeline_ holds the element, that is, until TearDown.
    GstElement* e = gst_bin_get_by_name(GST_BIN(pipeline_), name);
    if (e) gst_object_unref(e);  // the pipeline keeps it
    return e;
  }

  // One output picture copied out of its buffer. stride is the distance in bytes between row
  // starts, which may be larger than the picture when a pool pads rows. width and height are in
  // pixels.
  struct Frame {
    std::vector<std::uint8_t> bytes;
    std::size_t stride = 0;
    int width = 0, height = 0;
    // The visible bytes of row r.
    std::vector<std::uint8_t> row(int r) const {
      // YUY2 takes two bytes per pixel, so a row's visible part is width * 2 bytes starting at r *
      // stride; any padding after it is left out. Example: width 64 and stride 160 give row 2 as
      // bytes 320 to 447.
      return {bytes.begin() + r * stride, bytes.begin() + r * stride + width * 2};
    }
  };

  // Plays the pipeline to its end and returns every frame its appsink "out" received.
  std::vector<Frame> runToEnd() {
    std::vector<Frame> frames;
    GstAppSink* sink = GST_APP_SINK(byName("out"));
    EXPECT_NE(gst_element_set_state(pipeline_, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
    // A 30 second wall-clock limit, so a pipeline that never reaches EOS fails the test instead of
    // hanging it.
    const gint64 deadline = g_get_monotonic_time() + 30 * G_TIME_SPAN_SECOND;
    while (!gst_app_sink_is_eos(sink)) {
      // The short 50 ms timeout lets the loop check the bus for errors and the deadline between
      // frames; a null sample means a timeout or EOS, and the loop condition sorts out which.
      GstSample* sample = gst_app_sink_try_pull_sample(sink, 50 * GST_MSECOND);
      if (!sample) {
        // On an error or at the deadline the frames collected so far are returned, and
        // expectNoError below reports why.
        if (hasError() || g_get_monotonic_time() > deadline) break;
        continue;
      }
      GstVideoInfo info;
      gst_video_info_from_caps(&info, gst_sample_get_caps(sample));
      GstBuffer* buffer = gst_sample_get_buffer(sample);
      GstMapInfo map;
      gst_buffer_map(buffer, &map, GST_MAP_READ);
      Frame f;
      f.bytes.assign(map.data, map.data + map.size);
      const GstVideoMeta* meta = gst_buffer_get_video_meta(buffer);
      // A video meta's stride wins over the default one derived from the caps, because an upstream
      // or downstream pool may lay rows further apart than the caps imply.
      f.stride = meta ? meta->stride[0] : GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
      f.width = GST_VIDEO_INFO_WIDTH(&info);
      f.height = GST_VIDEO_INFO_HEIGHT(&info);
      gst_buffer_unmap(buffer, &map);
      gst_sample_unref(sample);
      frames.push_back(std::move(f));
    }
    // Drains and reports any bus error, then clears error_ so the next pipeline built in the same
    // test starts clean.
    expectNoError();
    return frames;
  }

  // Takes any error messages off the bus; true once one was seen.
  bool hasError() {
    // Non-blocking: only messages already posted are popped. Texts pile up in error_ separated by
    // "; ", and the result stays true until expectNoError clears it.
    GstBus* bus = gst_element_get_bus(pipeline_);
    while (GstMessage* m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
      GError* error = nullptr;
      gst_message_parse_error(m, &error, nullptr);
      error_ += std::string(error->message) + "; ";
      g_error_free(error);
      gst_message_unref(m);
    }
    gst_object_unref(bus);
    return !error_.empty();
  }

  void expectNoError() {
    // A non-fatal failure, so the caller still gets the frames and can make its own checks.
    if (hasError()) ADD_FAILURE() << "pipeline error: " << error_;
    error_.clear();
  }

  static std::string source(const char* pattern, int width, int height, int frames,
                            const char* format = "YUY2") {
    // Example: source("ball", 64, 48, 4) yields "videotestsrc pattern=ball num-buffers=4 !
    // video/x-raw,format=YUY2,width=64,height=48,framerate=25/1 ! ". num-buffers makes the source
    // send EOS after that many frames. The trailing "! " lets the next element follow directly.
    return "videotestsrc pattern=" + std::string(pattern) +
           " num-buffers=" + std::to_string(frames) + " ! video/x-raw,format=" + format +
           ",width=" + std::to_string(width) + ",height=" + std::to_string(height) +
           ",framerate=25/1 ! ";
  }
  // Starts with " ! " so it can follow an element name. sync=false hands frames over as soon as
  // they are made, without waiting on the clock.
  static constexpr const char* kSink = " ! appsink name=out sync=false";

  GstElement* pipeline_ = nullptr;
  std::string error_;
};

TEST_F(EffectPipeline, PluginComesFromTheCodecFolder) {
  // Both the factory and the plugin lookups return references, which are released at the end. Rank
  // NONE keeps autoplugging elements from choosing the filter on their own.
  GstElementFactory* factory = gst_element_factory_find(kEffectFilterFactory);
  ASSERT_NE(factory, nullptr);
  EXPECT_STREQ(gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_LONGNAME),
               kEffectFilterName);
  EXPECT_STREQ(gst_element_factory_get_metadata(factory, "class-id"), kEffectFilterClassId);
  EXPECT_EQ(gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(factory)), GST_RANK_NONE);
  GstPlugin* plugin = gst_plugin_feature_get_plugin(GST_PLUGIN_FEATURE(factory));
  ASSERT_NE(plugin, nullptr);
  EXPECT_TRUE(QString::fromUtf8(gst_plugin_get_filename(plugin))
                  .endsWith(QStringLiteral("/KVCodecs/libgstkvefl.so")));
  gst_object_unref(plugin);
  gst_object_unref(factory);
}

TEST_F(EffectPipeline, FramesPassByteForByteOrFlipped) {
  struct Case {
    int width, height;
    bool flip;
  };
  // The 161x9 case has an odd width and only nine rows, so the flip also has to handle a middle
  // row that stays in place (row 4).
  for (const Case c : {Case{320, 240, false}, Case{320, 240, true}, Case{161, 9, true}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " flip " << c.flip);
    // The same source without the filter gives the reference frames. The ball pattern depends only
    // on the frame number, so frame i of both runs shows the same picture.
    build(source("ball", c.width, c.height, 4) + "appsink name=out sync=false");
    const std::vector<Frame> reference = runToEnd();
    TearDown();
    build(source("ball", c.width, c.height, 4) +
          "kveffectfilter vertical-flip=" + (c.flip ? "true" : "false") + kSink);
    const std::vector<Frame> frames = runToEnd();
    TearDown();
    ASSERT_EQ(frames.size(), 4u);
    ASSERT_EQ(reference.size(), 4u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      // Equal sizes mean the filter keeps the buffer layout of its input.
      ASSERT_EQ(frames[i].bytes.size(), reference[i].bytes.size());
      for (int r = 0; r < c.height; ++r)
        ASSERT_EQ(frames[i].row(r), reference[i].row(c.flip ? c.height - 1 - r : r))
            << "frame " << i << " row " << r;
    }
  }
}

// The colour balance against GStreamer's videobalance on the same pictures: every byte within
// one step (fixed point against its tables), neutral values byte for byte; whole rows of vector
// steps and the pair-at-a-time rest of a row both.
TEST_F(EffectPipeline, ColourBalanceMatchesVideobalance) {
  struct Case {
    const char* values;
    int width;
  };
  // The widths include an odd one (161) and a small one (64), so rows that do not split evenly
  // into the element's steps are covered.
  const Case cases[] = {
      {"", 320},
      {"brightness=0.35 contrast=1.4 saturation=1.29", 320},  // the "Bright" preset
      {"brightness=-0.2 contrast=0.6 saturation=0.3 hue=0.4", 162},
      {"brightness=1 contrast=2 saturation=2 hue=-1", 161},
      {"saturation=0", 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.values << " width " << c.width);
    // videobalance with the same property text gives the reference; an empty text leaves both
    // elements at their defaults.
    build(source("smpte", c.width, 24, 2) + "videobalance " + c.values + kSink);
    const std::vector<Frame> reference = runToEnd();
    TearDown();
    build(source("smpte", c.width, 24, 2) + "kvcolourbalance " + c.values + kSink);
    const std::vector<Frame> frames = runToEnd();
    TearDown();
    ASSERT_EQ(frames.size(), 2u);
    ASSERT_EQ(reference.size(), 2u);
    // An empty values string makes *c.values the terminating zero, so the default settings must
    // match exactly; any set value allows a difference of 1 per byte.
    const int tolerance = *c.values ? 1 : 0;
    for (int r = 0; r < 24; ++r) {
      // Only the second frame of each run is compared, row by row over the visible bytes.
      const auto ours = frames[1].row(r), theirs = reference[1].row(r);
      for (std::size_t b = 0; b < ours.size(); ++b)
        ASSERT_LE(std::abs(int(ours[b]) - int(theirs[b])), tolerance)
            << "row " << r << " byte " << b;
    }
  }
}

// What gst-inspect, gst-launch and a controller go by: each property's type, flags and blurb.
TEST_F(EffectPipeline, PropertiesDeclareTheirTypeFlagsAndBlurb) {
  // Every declared property is expected to carry static strings. frame-rate is read-only, while
  // vertical-flip can also be changed by a controller and while playing.
  constexpr int kStatic = G_PARAM_STATIC_STRINGS;
  kv::test::expectPropertyShapes(
      kEffectFilterFactory,
      {
          {"vertical-flip", G_TYPE_BOOLEAN,
           G_PARAM_READWRITE | kStatic | GST_PARAM_CONTROLLABLE | GST_PARAM_MUTABLE_PLAYING},
          {"frame-rate", G_TYPE_DOUBLE, G_PARAM_READABLE | kStatic},
      });
}

// vertical-flip is controllable: a control source switches it on at a frame's stream time.
TEST_F(EffectPipeline, ControlledFlipTakesEffectAtItsStreamTime) {
  constexpr int kHeight = 48;
  // The unfiltered run provides the reference frames for the same four ball pictures.
  build(source("ball", 64, kHeight, 4) + "appsink name=out sync=false");
  const std::vector<Frame> reference = runToEnd();
  TearDown();
  ASSERT_EQ(reference.size(), 4u);

  build(source("ball", 64, kHeight, 4) + "kveffectfilter name=fx" + kSink);
  GstElement* fx = byName("fx");
  GstControlSource* flip = gst_interpolation_control_source_new();
  // Mode NONE holds each control point's value until the next one instead of interpolating, so the
  // flag switches cleanly from off to on.
  g_object_set(flip, "mode", GST_INTERPOLATION_MODE_NONE, nullptr);
  auto* timed = GST_TIMED_VALUE_CONTROL_SOURCE(flip);
  gst_timed_value_control_source_set(timed, 0, 0.0);
  // At 25 frames per second the frames start at 0, 40, 80 and 120 ms; 2 * GST_SECOND / 25 is 80
  // ms, the third frame's start, so frames 0 and 1 stay upright and frames 2 and 3 are flipped.
  gst_timed_value_control_source_set(timed, 2 * GST_SECOND / 25, 1.0);  // from the third frame
  // The direct binding maps the source's 0..1 onto the boolean property. The binding keeps its own
  // reference to the control source, which is why the local reference is dropped right after.
  ASSERT_TRUE(gst_object_add_control_binding(
      GST_OBJECT(fx), gst_direct_control_binding_new(GST_OBJECT(fx), "vertical-flip", flip)));
  gst_object_unref(flip);
  const std::vector<Frame> frames = runToEnd();
  ASSERT_EQ(frames.size(), 4u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const bool flipped = i >= 2;
    for (int r = 0; r < kHeight; ++r)
      ASSERT_EQ(frames[i].row(r), reference[i].row(flipped ? kHeight - 1 - r : r))
          << "frame " << i << " row " << r;
  }
}

TEST_F(EffectPipeline, RgbInputIsRefused) {
  GError* error = nullptr;
  // The RGBx caps filter cannot link to the filter, so parsing reports an error; the partly built
  // pipeline it may still return is released.
  GstElement* p = gst_parse_launch(
      (source("smpte", 64, 48, 1, "RGBx") + "kveffectfilter" + kSink).c_str(), &error);
  EXPECT_NE(error, nullptr) << "an RGB source links to the filter";
  if (error) g_error_free(error);
  if (p) gst_object_unref(p);

  GstElement* filter = gst_element_factory_make(kEffectFilterFactory, nullptr);
  ASSERT_NE(filter, nullptr);
  GstPad* sink = gst_element_get_static_pad(filter, "sink");
  // Accept-caps queries sent straight to the sink pad: only YUY2 is taken. UYVY, the other packed
  // 4:2:2 order, is refused, as are RGB and audio caps.
  for (auto [caps, accepted] :
       {std::pair{"video/x-raw,format=YUY2,width=64,height=48,framerate=25/1", true},
        std::pair{"video/x-raw,format=RGBx,width=64,height=48,framerate=25/1", false},
        std::pair{"video/x-raw,format=UYVY,width=64,height=48,framerate=25/1", false},
        std::pair{"audio/x-raw,format=S16LE,rate=44100,channels=2,layout=interleaved", false}}) {
    GstCaps* c = gst_caps_from_string(caps);
    EXPECT_EQ(bool(gst_pad_query_accept_caps(sink, c)), accepted) << caps;
    gst_caps_unref(c);
  }
  gst_object_unref(sink);
  gst_object_unref(filter);
}

TEST_F(EffectPipeline, FlipThroughTheControlInterface) {
  build(source("smpte", 64, 48, 2) + "kveffectfilter name=fx" + kSink);
  GstElement* fx = byName("fx");
  ComPtr<IEffectControl> control;
  // The interface is reached through the GStreamer element itself, and state set through it shows
  // up in the element's properties.
  ASSERT_EQ(QueryElementInterface(fx, IID_IEffectControl, control.out()), S_OK);
  // Any non-zero value turns the flip on; the property read below returns TRUE.
  EXPECT_EQ(control->SetVerticalFlip(7), S_OK);
  gboolean flip = FALSE;
  g_object_get(fx, "vertical-flip", &flip, nullptr);
  EXPECT_TRUE(flip) << "the property and the interface share one flag";
  const std::vector<Frame> frames = runToEnd();
  ASSERT_EQ(frames.size(), 2u);
  // smpte: colour bars on top, the darker strips at the bottom; flipped, row 0 is the old
  // bottom row.
  TearDown();
  // The smpte pattern is the same in every frame, so a one-frame run is a reference for frame 0 of
  // the filtered run.
  build(source("smpte", 64, 48, 1) + "appsink name=out sync=false");
  const std::vector<Frame> reference = runToEnd();
  ASSERT_EQ(reference.size(), 1u);
  // Guards the check below: if the top and bottom rows were equal, the comparison would pass
  // without a flip.
  ASSERT_NE(reference[0].row(0), reference[0].row(47));
  EXPECT_EQ(frames[0].row(0), reference[0].row(47));
  EXPECT_EQ(frames[0].row(47), reference[0].row(0));
}

TEST_F(EffectPipeline, PinsByName) {
  GstElement* filter = gst_element_factory_make(kEffectFilterFactory, nullptr);
  ASSERT_NE(filter, nullptr);
  struct Case {
    const char* name;
    HRESULT hr;
    GstPadDirection direction;
  };
  // Only the names "In" and "Out" are found; the GStreamer pad name "sink", a longer name and the
  // empty string all give VFW_E_NOT_FOUND.
  for (const Case& c : {Case{"In", S_OK, GST_PAD_SINK}, Case{"Out", S_OK, GST_PAD_SRC},
                        Case{"Input", VFW_E_NOT_FOUND, GST_PAD_UNKNOWN},
                        Case{"sink", VFW_E_NOT_FOUND, GST_PAD_UNKNOWN},
                        Case{"", VFW_E_NOT_FOUND, GST_PAD_UNKNOWN}}) {
    // A non-null marker value, so the test can tell that a failed lookup writes nullptr instead of
    // leaving the output alone.
    GstPad* pad = reinterpret_cast<GstPad*>(0x1);
    EXPECT_EQ(FindPin(filter, c.name, &pad), c.hr) << c.name;
    if (c.hr == S_OK) {
      ASSERT_NE(pad, nullptr);
      EXPECT_EQ(GST_PAD_DIRECTION(pad), c.direction);
      EXPECT_EQ(GST_OBJECT_PARENT(pad), GST_OBJECT(filter));
      // A found pad comes with a reference of its own, which the test releases.
      gst_object_unref(pad);
    } else {
      EXPECT_EQ(pad, nullptr) << c.name;
    }
  }
  void* object = nullptr;
  // An identifier the element does not know gives E_NOINTERFACE.
  EXPECT_EQ(QueryElementInterface(filter, IID{9, 9, 9, {9}}, &object), E_NOINTERFACE);
  gst_object_unref(filter);
}

TEST_F(EffectPipeline, SnapshotSizeAndFrameRateAfterFrames) {
  build(source("red", 64, 48, 3) + "kveffectfilter name=fx" + kSink);
  GstElement* fx = byName("fx");
  ComPtr<IEffectSnapshot> snapshot;
  ComPtr<IEffectControl> control;
  ASSERT_EQ(QueryElementInterface(fx, IID_IEffectSnapshot, snapshot.out()), S_OK);
  ASSERT_EQ(QueryElementInterface(fx, IID_IEffectControl, control.out()), S_OK);
  Surface shot(64, 48, 1, 2, 3, 4);
  // In the NULL state no frame has passed yet and no input caps are set, so neither the image nor
  // the size is available.
  EXPECT_EQ(snapshot->GetCurrentImage(&shot.dc), E_FAIL) << "before the first frame";
  int w = 0, h = 0;
  EXPECT_EQ(snapshot->GetVideoSize(&w, &h), E_FAIL) << "before the input is connected";

  ASSERT_EQ(runToEnd().size(), 3u);
  EXPECT_EQ(snapshot->GetVideoSize(&w, &h), S_OK);
  EXPECT_EQ(std::pair(w, h), std::pair(64, 48));
  double rate = 0, property = 0;
  // 25.0 comes from the framerate=25/1 in the source caps; the interface and the read-only
  // property report the same value.
  control->GetFrameRate(&rate);
  g_object_get(fx, "frame-rate", &property, nullptr);
  EXPECT_EQ(rate, 25.0);
  EXPECT_EQ(property, 25.0);

  ASSERT_EQ(snapshot->GetCurrentImage(&shot.dc), S_OK);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(std::vector<std::uint8_t>(shot.pixel(x, y), shot.pixel(x, y) + 4),
                (std::vector<std::uint8_t>{0, 0, 255, 0}))
          << x << "," << y;

  GstPad* sink = gst_element_get_static_pad(fx, "sink");
  // A flush start drops the held frame. The flush stop that follows leaves the pad able to take
  // data again before TearDown.
  gst_pad_send_event(sink, gst_event_new_flush_start());
  EXPECT_EQ(snapshot->GetCurrentImage(&shot.dc), E_FAIL) << "after a flush";
  gst_pad_send_event(sink, gst_event_new_flush_stop(TRUE));
  gst_object_unref(sink);
}

TEST_F(EffectPipeline, OverlayBlendsIntoTheStream) {
  build(source("smpte", 128, 64, 2) + "appsink name=out sync=false");
  const std::vector<Frame> reference = runToEnd();
  TearDown();
  build(source("smpte", 128, 64, 2) + "kveffectfilter name=fx" + kSink);
  ComPtr<IEffectControl> control;
  // The element reference from byName is borrowed from the pipeline; the interface is taken while
  // the pipeline holds it.
  ASSERT_EQ(QueryElementInterface(byName("fx"), IID_IEffectControl, control.out()), S_OK);
  Surface white(32, 16, 255, 255, 255);
  int id = 0;
  // A 32x16 white picture placed at x 16, y 8 at its own size and z order 0; it only takes effect
  // once made visible below.
  ASSERT_EQ(control->AddOverlay(&white.dc, 16, 8, 32, 16, 0, &id), S_OK);
  ASSERT_EQ(control->SetOverlayVisible(id, 1), S_OK);
  const std::vector<Frame> frames = runToEnd();
  ASSERT_EQ(frames.size(), 2u);
  for (int r = 0; r < 64; ++r) {
    const std::vector<std::uint8_t> ref = reference[1].row(r);
    std::vector<std::uint8_t> expected = ref;
    // The overlay covers rows 8 to 23 and pixels 16 to 47. Pixel x owns bytes 2x and 2x+1 of a
    // YUY2 row: the even byte is luma, blended toward 254, and the odd byte is chroma, blended
    // toward the neutral 128.
    if (r >= 8 && r < 24)
      for (int x = 16; x < 48; ++x) {
        expected[2 * x] = blended(ref[2 * x], 254, 255);
        expected[2 * x + 1] = blended(ref[2 * x + 1], 128, 255);
      }
    ASSERT_EQ(frames[1].row(r), expected) << "row " << r;
  }
}

// Held frame bookkeeping driven from an appsrc, so nothing streams behind the test's back.
TEST_F(EffectPipeline, HeldFrameClearedByStateCapsAndUnlink) {
  // enable-last-sample=false keeps the sink from holding on to the last buffer, which would add to
  // the reference count measured below.
  build(
      "appsrc name=src format=time "
      "caps=video/x-raw,format=YUY2,width=8,height=4,framerate=25/1 "
      "! kveffectfilter name=fx ! appsink name=out sync=false enable-last-sample=false");
  GstElement* fx = byName("fx");
  ComPtr<IEffectSnapshot> snapshot;
  ASSERT_EQ(QueryElementInterface(fx, IID_IEffectSnapshot, snapshot.out()), S_OK);
  Surface shot(8, 4);
  GstAppSrc* src = GST_APP_SRC(byName("src"));
  GstAppSink* out = GST_APP_SINK(byName("out"));
  // appsrc hands buffers to its thread through GLib locks that ThreadSanitizer cannot see;
  // this counter makes the hand-off visible to it.
  static std::atomic<int> handedOver{0};
  GstPad* srcPad = gst_element_get_static_pad(GST_ELEMENT(src), "src");
  // This probe runs on appsrc's streaming thread: its acquire load pairs with the release
  // increment made before each push.
  gst_pad_add_probe(
      srcPad, GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad*, GstPadProbeInfo*, gpointer) {
        (void)handedOver.load(std::memory_order_acquire);
        return GST_PAD_PROBE_OK;
      },
      nullptr, nullptr);
  gst_object_unref(srcPad);
  // The last buffer the filter received (one reference kept here).
  GstBuffer* lastPushed = nullptr;
  GstPad* fxSink = gst_element_get_static_pad(fx, "sink");
  // gst_buffer_replace takes a reference to each new buffer and drops the one it replaces, so
  // lastPushed always holds exactly one reference, the one released at the end.
  gst_pad_add_probe(
      fxSink, GST_PAD_PROBE_TYPE_BUFFER,
      [](GstPad*, GstPadProbeInfo* info, gpointer last) {
        gst_buffer_replace(static_cast<GstBuffer**>(last), GST_PAD_PROBE_INFO_BUFFER(info));
        return GST_PAD_PROBE_OK;
      },
      &lastPushed, nullptr);
  gst_object_unref(fxSink);
  // Pushes one solid 8x4 frame with PTS 0 and waits until the sink receives it, so the filter has
  // processed it by the time push returns.
  auto push = [&] {
    const std::vector<std::uint8_t> bytes = kv::efl::test::solidYuy2(8, 4);
    GstBuffer* b = gst_buffer_new_memdup(bytes.data(), bytes.size());
    GST_BUFFER_PTS(b) = 0;
    handedOver.fetch_add(1, std::memory_order_release);
    ASSERT_EQ(gst_app_src_push_buffer(src, b), GST_FLOW_OK);
    GstSample* s = gst_app_sink_pull_sample(out);
    ASSERT_NE(s, nullptr);
    gst_sample_unref(s);
  };
  ASSERT_NE(gst_element_set_state(pipeline_, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
  push();
  EXPECT_EQ(snapshot->GetCurrentImage(&shot.dc), S_OK);
  // Held without a copy: a reference of the filter's own (the sink keeps the buffer it was
  // handed, which is the same buffer when nothing changes the frame). The streaming thread may
  // still be letting go of a passing reference: read the count once it has settled.
  int heldRefs = GST_MINI_OBJECT_REFCOUNT_VALUE(lastPushed);
  // Polls every 2 ms until the count is unchanged five times in a row, giving up after 200 polls
  // (about 400 ms).
  for (int quiet = 0, tries = 0; quiet < 5 && tries < 200; ++tries) {
    g_usleep(2000);
    const int now = GST_MINI_OBJECT_REFCOUNT_VALUE(lastPushed);
    quiet = now == heldRefs ? quiet + 1 : 0;
    heldRefs = now;
  }
  // At least two references: the test's own one and one the filter keeps for its held frame.
  EXPECT_GE(heldRefs, 2);

  // PLAYING to READY keeps the snapshot picture unchanged, yet the count falls by one, so the
  // picture is served without the filter's reference to the upstream buffer.
  gst_element_set_state(pipeline_, GST_STATE_READY);
  Surface afterStop(8, 4);
  EXPECT_EQ(snapshot->GetCurrentImage(&afterStop.dc), S_OK) << "stopping keeps the frame";
  EXPECT_EQ(afterStop.bits, shot.bits);
  EXPECT_EQ(GST_MINI_OBJECT_REFCOUNT_VALUE(lastPushed), heldRefs - 1)
      << "upstream's buffer is given back";
  // Going from READY to PAUSED drops the held frame, while the size from the negotiated input
  // survives.
  gst_element_set_state(pipeline_, GST_STATE_PAUSED);
  EXPECT_EQ(snapshot->GetCurrentImage(&shot.dc), E_FAIL) << "stopped to paused clears it";
  int w = 0, h = 0;
  EXPECT_EQ(snapshot->GetVideoSize(&w, &h), S_OK) << "the connection survives a stop";

  ASSERT_NE(gst_element_set_state(pipeline_, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
  push();
  EXPECT_EQ(snapshot->GetCurrentImage(&shot.dc), S_OK);
  // New caps with twice the width: 16 * 4 pixels at two bytes each is the 128 bytes copied below.
  GstCaps* wider = gst_caps_from_string("video/x-raw,format=YUY2,width=16,height=4,framerate=25/1");
  gst_app_src_set_caps(src, wider);
  gst_caps_unref(wider);
  GstBuffer* b = gst_buffer_new_memdup(kv::efl::test::solidYuy2(16, 4).data(), 128);
  handedOver.fetch_add(1, std::memory_order_release);
  gst_app_src_push_buffer(src, b);
  GstSample* s = gst_app_sink_pull_sample(out);
  ASSERT_NE(s, nullptr);
  gst_sample_unref(s);
  EXPECT_EQ(snapshot->GetVideoSize(&w, &h), S_OK);
  EXPECT_EQ(w, 16) << "a new input type replaces the header";

  // In the NULL state no data flows, so unlinking the appsrc from the filter's sink pad clears
  // both the size and the held image. The peer returned by gst_pad_get_peer is a reference that is
  // released below.
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  GstPad* sink = gst_element_get_static_pad(fx, "sink");
  GstPad* peer = gst_pad_get_peer(sink);
  ASSERT_TRUE(gst_pad_unlink(peer, sink));
  EXPECT_EQ(snapshot->GetVideoSize(&w, &h), E_FAIL) << "after the input was unlinked";
  EXPECT_EQ(snapshot->GetCurrentImage(&shot.dc), E_FAIL);
  gst_object_unref(peer);
  gst_object_unref(sink);
  gst_buffer_unref(lastPushed);
}

// Answers the allocation query of the sink pad it is put on with a pool whose rows carry
// `padding` extra pixels, so the filter's output rows lie further apart than the picture.
struct PaddedPool {
  // Atomic because the probe reads it on a streaming thread while the test changes it between
  // frames.
  std::atomic<int> padding{0};

  // Only allocation queries are answered; all other queries pass through to the sink untouched.
  static GstPadProbeReturn answer(GstPad*, GstPadProbeInfo* info, gpointer data) {
    GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
    if (GST_QUERY_TYPE(query) != GST_QUERY_ALLOCATION) return GST_PAD_PROBE_OK;
    GstCaps* caps = nullptr;
    gst_query_parse_allocation(query, &caps, nullptr);
    GstVideoInfo vinfo;
    if (!caps || !gst_video_info_from_caps(&vinfo, caps)) return GST_PAD_PROBE_OK;
    GstVideoAlignment align;
    gst_video_alignment_reset(&align);
    // padding_right adds pixels after each row, and gst_video_info_align grows the stride to
    // match. For width 64 and padding 16 the stride is (64 + 16) * 2 = 160 bytes; with 48 it is
    // 224.
    align.padding_right = static_cast<PaddedPool*>(data)->padding.load();
    gst_video_info_align(&vinfo, &align);
    GstBufferPool* pool = gst_video_buffer_pool_new();
    GstStructure* config = gst_buffer_pool_get_config(pool);
    // At least one buffer and no upper limit. The video meta option makes each buffer carry its
    // stride, so consumers see the padded layout.
    gst_buffer_pool_config_set_params(config, caps, GST_VIDEO_INFO_SIZE(&vinfo), 1, 0);
    gst_buffer_pool_config_add_option(config, GST_BUFFER_POOL_OPTION_VIDEO_META);
    gst_buffer_pool_config_add_option(config, GST_BUFFER_POOL_OPTION_VIDEO_ALIGNMENT);
    gst_buffer_pool_config_set_video_alignment(config, &align);
    gst_buffer_pool_set_config(pool, config);
    gst_query_add_allocation_pool(query, pool, GST_VIDEO_INFO_SIZE(&vinfo), 1, 0);
    gst_query_add_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr);
    gst_object_unref(pool);
    // HANDLED makes this answer final, so the appsink's own allocation answer is never added to
    // the query.
    return GST_PAD_PROBE_HANDLED;
  }
};

// Rows laid out by upstream's and downstream's pools, and a downstream stride that changes
// while streaming: that buffer comes out black, the next ones at the new stride.
TEST_F(EffectPipeline, PaddedRowsAndANewDownstreamStride) {
  // Input rows are 160 bytes apart although only 64 * 2 = 128 of them are visible, so the filter
  // has to honour the input meta's stride.
  constexpr int kWidth = 64, kHeight = 8, kInStride = 160;
  // do-timestamp=true makes appsrc stamp each buffer, since the pushes below set no timestamps.
  build(
      "appsrc name=src format=time do-timestamp=true "
      "caps=video/x-raw,format=YUY2,width=64,height=8,framerate=25/1 "
      "! kveffectfilter ! appsink name=out sync=false");
  GstElement* sinkElement = byName("out");
  GstPad* sinkPad = gst_element_get_static_pad(sinkElement, "sink");
  PaddedPool pool;
  pool.padding = 16;
  gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM, &PaddedPool::answer, &pool,
                    nullptr);
  GstAppSrc* src = GST_APP_SRC(byName("src"));
  GstAppSink* out = GST_APP_SINK(sinkElement);

  // Input rows 160 bytes apart (described by a video meta), row r filled with r + 1.
  auto push = [&] {
    GstBuffer* b = gst_buffer_new_allocate(nullptr, kInStride * kHeight, nullptr);
    GstMapInfo map;
    gst_buffer_map(b, &map, GST_MAP_WRITE);
    // Padding bytes get the row's value too; the checks look only at the visible bytes of each
    // output row.
    for (int r = 0; r < kHeight; ++r) std::memset(map.data + r * kInStride, r + 1, kInStride);
    gst_buffer_unmap(b, &map);
    gsize offset[GST_VIDEO_MAX_PLANES] = {0};
    gint stride[GST_VIDEO_MAX_PLANES] = {kInStride};
    gst_buffer_add_video_meta_full(b, GST_VIDEO_FRAME_FLAG_NONE, GST_VIDEO_FORMAT_YUY2, kWidth,
                                   kHeight, 1, offset, stride);
    ASSERT_EQ(gst_app_src_push_buffer(src, b), GST_FLOW_OK);
  };
  auto pull = [&] {
    Frame f;
    GstSample* sample = gst_app_sink_try_pull_sample(out, 10 * GST_SECOND);
    EXPECT_NE(sample, nullptr);
    if (!sample) return f;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    const GstVideoMeta* meta = gst_buffer_get_video_meta(buffer);
    // Without a video meta the stride is left at 0; the checks on it then fail.
    f.stride = meta ? meta->stride[0] : 0;
    f.width = kWidth;
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_READ);
    f.bytes.assign(map.data, map.data + map.size);
    gst_buffer_unmap(buffer, &map);
    gst_sample_unref(sample);
    return f;
  };
  auto expectRows = [&](const Frame& f) {
    for (int r = 0; r < kHeight; ++r)
      ASSERT_EQ(f.row(r), std::vector<std::uint8_t>(kWidth * 2, std::uint8_t(r + 1))) << r;
  };

  ASSERT_NE(gst_element_set_state(pipeline_, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
  push();
  const Frame first = pull();
  EXPECT_EQ(first.stride, (kWidth + 16) * 2u) << "the first pool's layout is taken silently";
  expectRows(first);

  // Sending reconfigure upstream from the sink pad makes the filter ask for allocation again, and
  // this time the answer has 48 padding pixels.
  pool.padding = 48;
  gst_pad_push_event(sinkPad, gst_event_new_reconfigure());
  push();
  const Frame black = pull();
  EXPECT_EQ(black.stride, (kWidth + 48) * 2u);
  ASSERT_FALSE(black.bytes.empty());
  // The buffer that arrives at the new stride is all black, covering its padding too: even luma
  // bytes 0x10 and odd chroma bytes 0x80.
  for (std::size_t i = 0; i < black.bytes.size(); ++i)
    ASSERT_EQ(black.bytes[i], (i & 1) ? 0x80 : 0x10) << i;
  // The next buffer arrives with its normal content at the new 224-byte stride.
  push();
  const Frame next = pull();
  EXPECT_EQ(next.stride, (kWidth + 48) * 2u);
  expectRows(next);
  gst_object_unref(sinkPad);
  expectNoError();
}

// A damaged stream: buffers shorter than their caps say. Only what is there is copied, the
// snapshot shows grey where rows are missing, and nothing reads past the buffer.
TEST_F(EffectPipeline, ShortBuffersAreNotOverrun) {
  // The caps promise 16 * 2 * 4 = 128 bytes per frame, but the buffer pushed below carries only
  // 40.
  build(
      "appsrc name=src format=time "
      "caps=video/x-raw,format=YUY2,width=16,height=4,framerate=25/1 "
      "! kveffectfilter name=fx ! appsink name=out sync=false");
  ComPtr<IEffectSnapshot> snapshot;
  ASSERT_EQ(QueryElementInterface(byName("fx"), IID_IEffectSnapshot, snapshot.out()), S_OK);
  ASSERT_NE(gst_element_set_state(pipeline_, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
  // At 32 bytes per row, 40 bytes are one whole row plus 8 bytes of the second.
  const std::vector<std::uint8_t> bytes(40, 0x51);  // one row and a bit of 32-byte rows
  GstBuffer* b = gst_buffer_new_memdup(bytes.data(), bytes.size());
  ASSERT_EQ(gst_app_src_push_buffer(GST_APP_SRC(byName("src")), b), GST_FLOW_OK);
  GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(byName("out")), 10 * GST_SECOND);
  ASSERT_NE(sample, nullptr);
  GstMapInfo map;
  GstBuffer* outBuffer = gst_sample_get_buffer(sample);
  ASSERT_TRUE(gst_buffer_map(outBuffer, &map, GST_MAP_READ));
  // The 40 bytes that exist reach the output unchanged.
  EXPECT_EQ(std::vector<std::uint8_t>(map.data, map.data + 40), bytes);
  gst_buffer_unmap(outBuffer, &map);
  gst_sample_unref(sample);

  Surface shot(16, 4);
  ASSERT_EQ(snapshot->GetCurrentImage(&shot.dc), S_OK);
  // Row 0 is complete and converted from 0x51 data, so it differs from the grey that fills rows
  // with no data, like row 3 checked next.
  EXPECT_NE(shot.pixel(0, 0)[0], 0x80) << "the row that is there is converted";
  EXPECT_EQ(std::vector<std::uint8_t>(shot.pixel(0, 3), shot.pixel(0, 3) + 4),
            std::vector<std::uint8_t>(4, 0x80))
      << "missing rows stay grey";
  expectNoError();
}

TEST_F(EffectPipeline, InterfacesOutliveTheElement) {
  // The only reference the test holds is dropped right after the interface is obtained.
  GstElement* filter = gst_element_factory_make(kEffectFilterFactory, nullptr);
  ASSERT_NE(filter, nullptr);
  ComPtr<IEffectControl> control;
  ASSERT_EQ(QueryElementInterface(filter, IID_IEffectControl, control.out()), S_OK);
  gst_object_unref(filter);
  Surface dc(4, 4);
  int id = 0;
  // The test requires the interface to still accept calls after the element reference is released,
  // and the first overlay id to be 1.
  EXPECT_EQ(control->AddOverlay(&dc.dc, 0, 0, 4, 4, 0, &id), S_OK);
  EXPECT_EQ(id, 1);
}

// Overlays added and moved from another thread while frames stream.
TEST_F(EffectPipeline, OverlaysChangeWhileStreaming) {
  // 300 frames give the client thread time to change overlays while buffers pass through the
  // filter.
  build(source("ball", 320, 240, 300) + "kveffectfilter name=fx" + kSink);
  ComPtr<IEffectControl> control;
  ASSERT_EQ(QueryElementInterface(byName("fx"), IID_IEffectControl, control.out()), S_OK);
  std::atomic<bool> done{false};
  std::thread client([&] {
    Surface pic(40, 30, 20, 220, 90);
    std::vector<int> ids;
    for (int i = 0; !done.load(); ++i) {
      int id = 0;
      // Overlays are added at moving places with z orders cycling through 0 to 3.
      if (control->AddOverlay(&pic.dc, i % 300, i % 200, 40, 30, i % 4, &id) == S_OK) {
        ids.push_back(id);
        control->SetOverlayVisible(id, 1);
      }
      // Positions can go negative, for example -20, -10 when i is 0, so overlays are partly
      // outside the frame.
      control->SetOverlayPosition(ids.front(), (i * 7) % 320 - 20, (i * 3) % 240 - 10);
      control->UpdateOverlay(ids.back(), &pic.dc, i % 280, 5, 20 + i % 20, 30, 100, 1);
      control->SetOverlayZOrder(ids[ids.size() / 2], -i);
      // Once there are 11 overlays, the oldest is removed, keeping at most ten.
      if (ids.size() > 10) {
        control->RemoveOverlay(ids.front());
        ids.erase(ids.begin());
      }
      std::this_thread::yield();
    }
  });
  // runToEnd also fails the test on any pipeline error, so the overlay calls must leave streaming
  // intact. done is only set after it returns.
  const std::vector<Frame> frames = runToEnd();
  done = true;
  client.join();
  EXPECT_EQ(frames.size(), 300u);
}

}  // namespace
