// The player's audio output pieces over real elements: the chain settings replayed into every
// new kvdsp, the speaker layout narrowing what the DSP element takes (the converter in front
// mixes 5.1 down or stereo up), a52dec told its downmix, and the volume steps and layouts as
// tables.
#include "Signal.h"
#include "audio/model/LiveChainTarget.h"
#include "audio/output/GraphAudio.h"
#include "audio/output/SpeakerLayouts.h"
#include "audio/output/VolumeSteps.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <string>

namespace kv::audio {
namespace {

class AudioOutputElements : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gst_init(nullptr, nullptr);
    gst_registry_scan_path(gst_registry_get(), KV_AUDIO_CODEC_DIR);
  }
  void SetUp() override { ASSERT_NE(gst_element_factory_find("kvdsp"), nullptr); }
};

int intProperty(GstElement* e, const char* name) {
  int v = 0;
  g_object_get(e, name, &v, nullptr);
  return v;
}

TEST_F(AudioOutputElements, EveryNewElementGetsTheSettingsChosenSoFar) {
  LiveChainTarget target;
  target.set(ParamId::EqEnabled, 1);
  target.set(ParamId::EqBands, 40, 0);   // Rock's first slider
  target.set(ParamId::Environment, 25);  // Concert Hall, with its thirteen values
  target.set(ParamId::Preamp, 12000);
  target.set(ParamId::ChannelOrder, 1, 0);   // the right input on the left output
  for (int graph = 0; graph < 2; ++graph) {  // a build, then a rebuild
    GstElement* dsp = gst_element_factory_make("kvdsp", nullptr);
    ASSERT_NE(dsp, nullptr);
    gst_object_ref_sink(dsp);
    target.attach(dsp);
    gboolean eq = FALSE;
    g_object_get(dsp, "eq-enabled", &eq, nullptr);
    EXPECT_TRUE(eq);
    EXPECT_EQ(intProperty(dsp, "preamp"), 12000);
    EXPECT_EQ(intProperty(dsp, "environment"), 25);
    double decay = 0;
    g_object_get(dsp, "env-decay-time", &decay, nullptr);
    EXPECT_DOUBLE_EQ(decay, 3.92);
    GValue bands = G_VALUE_INIT;
    g_value_init(&bands, GST_TYPE_ARRAY);
    g_object_get_property(G_OBJECT(dsp), "eq-band-values", &bands);
    const GValue* band0 = gst_value_array_get_value(&bands, 0);
    EXPECT_EQ(G_VALUE_HOLDS_INT(band0) ? g_value_get_int(band0) : g_value_get_double(band0), 20);
    g_value_unset(&bands);
    GValue order = G_VALUE_INIT;
    g_value_init(&order, GST_TYPE_ARRAY);
    g_object_get_property(G_OBJECT(dsp), "channel-order", &order);
    EXPECT_EQ(g_value_get_int(gst_value_array_get_value(&order, 0)), 1);
    EXPECT_EQ(g_value_get_int(gst_value_array_get_value(&order, 1)), 1);  // (as it was)
    g_value_unset(&order);
    // What is never chosen stays neutral: the speed belongs to the rate seek.
    EXPECT_EQ(intProperty(dsp, "speed"), 1000);
    // A change while attached reaches the element at once.
    target.set(ParamId::Preamp, 9000 + graph);
    EXPECT_EQ(intProperty(dsp, "preamp"), 9000 + graph);
    target.detach(dsp);
    target.set(ParamId::Preamp, 12000);
    EXPECT_EQ(intProperty(dsp, "preamp"), 9000 + graph) << "a detached element is left alone";
    gst_object_unref(dsp);
  }
}

// Plays `channels` of a test tone through audioconvert ! kvdsp ! fakesink in a pipeline the
// graph audio watches, and returns the channels the DSP element negotiated.
int negotiatedChannels(int speakerMode, int channels, const char* decoderChain = nullptr) {
  GstElement* pipeline = gst_pipeline_new(nullptr);
  LiveChainTarget target;
  GraphAudio audio(pipeline, target);
  audio.setSpeakerMode(speakerMode);
  const std::string launch = decoderChain ? std::string(decoderChain)
                                          : "audiotestsrc num-buffers=5 ! audio/x-raw,channels=" +
                                                std::to_string(channels) + " ! audioconvert";
  GError* error = nullptr;
  GstElement* bin = gst_parse_bin_from_description(
      (launch + " ! kvdsp name=dsp ! fakesink sync=false").c_str(), FALSE, &error);
  EXPECT_EQ(error, nullptr);
  if (!bin) return -1;
  gst_bin_add(GST_BIN(pipeline), bin);
  EXPECT_TRUE(target.attached()) << "the DSP element added to the pipeline is the chain's";
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* end = gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND,
                                               GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  EXPECT_NE(end, nullptr);
  if (end) {
    EXPECT_EQ(GST_MESSAGE_TYPE(end), GST_MESSAGE_EOS);
    gst_message_unref(end);
  }
  gst_object_unref(bus);
  GstElement* dsp = gst_bin_get_by_name(GST_BIN(bin), "dsp");
  GstPad* src = gst_element_get_static_pad(dsp, "src");
  GstCaps* caps = gst_pad_get_current_caps(src);
  int got = -1;
  if (caps) gst_structure_get_int(gst_caps_get_structure(caps, 0), "channels", &got);
  if (caps) gst_caps_unref(caps);
  gst_object_unref(src);
  gst_object_unref(dsp);
  // The graph takes its elements out when it is cleared.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_bin_remove(GST_BIN(pipeline), bin);
  EXPECT_FALSE(target.attached()) << "the element left with its graph";
  gst_object_unref(pipeline);
  return got;
}

TEST_F(AudioOutputElements, TheSpeakerModeNarrowsWhatTheDspTakes) {
  struct Case {
    int mode, in, out;
  };
  for (const Case c : {Case{0, 6, 2}, Case{4, 6, 6}, Case{4, 2, 6}, Case{2, 6, 4}, Case{1, 2, 3},
                       Case{5, 6, 7}, Case{7, 6, 2}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(negotiatedChannels(c.mode, c.in), c.out);
  }
}

TEST_F(AudioOutputElements, TheAc3DecoderDownmixesToTheLayout) {
  if (!gst_element_factory_find("a52dec") || !gst_element_factory_find("avenc_ac3"))
    GTEST_SKIP() << "a52dec or avenc_ac3 missing";
  // Six channels encoded and decoded again, with no converter between decoder and DSP: the
  // decoder itself gives what the layout asks.
  const char* chain =
      "audiotestsrc num-buffers=20 ! audio/x-raw,channels=6,rate=48000 ! audioconvert ! "
      "avenc_ac3 ! ac3parse ! a52dec";
  EXPECT_EQ(negotiatedChannels(0, 6, chain), 2);
  EXPECT_EQ(negotiatedChannels(6, 6, chain), 2);  // Pro Logic: the Dolby Surround matrix
  EXPECT_EQ(negotiatedChannels(4, 6, chain), 6);
}

TEST(AudioOutputTables, VolumeStepsAndTheirAnnouncement) {
  struct Case {
    int volume, up, down;
    const char* upText;
  };
  for (const Case c : {Case{100, 100, 90, "Volume: 100 %"}, Case{90, 100, 80, "Volume: 100 %"},
                       Case{10, 20, 0, "Volume: 20 %"}, Case{0, 10, 0, "Volume: 10 %"},
                       Case{33, 43, 23, "Volume: 43 %"}, Case{95, 100, 85, "Volume: 100 %"},
                       Case{5, 15, 0, "Volume: 15 %"}, Case{130, 130, 100, "Volume: 130 %"}}) {
    SCOPED_TRACE(c.volume);
    EXPECT_EQ(volumeAfterUp(c.volume), c.up);
    EXPECT_EQ(volumeAfterDown(c.volume), c.down);
    EXPECT_EQ(volumeAnnouncement(volumeAfterUp(c.volume)), QLatin1String(c.upText));
  }
  EXPECT_EQ(volumeAnnouncement(0), QStringLiteral("Volume: 00 %"));
  EXPECT_EQ(volumeAnnouncement(90), QStringLiteral("Volume: 90 %"));
}

TEST(AudioOutputTables, SpeakerLayouts) {
  struct Case {
    int mode, channels;
    A52Mode a52;
    bool lfe;
  };
  for (const Case c :
       {Case{0, 2, A52Mode::Stereo, false}, Case{1, 3, A52Mode::Stereo, true},
        Case{2, 4, A52Mode::TwoFrontTwoRear, false}, Case{3, 5, A52Mode::TwoFrontTwoRear, true},
        Case{4, 6, A52Mode::ThreeFrontTwoRear, true}, Case{5, 7, A52Mode::ThreeFrontTwoRear, true},
        Case{6, 2, A52Mode::Dolby, false}, Case{7, 2, A52Mode::Dolby, false},
        Case{8, 2, A52Mode::Stereo, false}, Case{9, 2, A52Mode::Stereo, false}}) {
    SCOPED_TRACE(c.mode);
    const auto layout = speakerLayout(c.mode);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->channels, c.channels);
    EXPECT_EQ(layout->a52Mode, c.a52);
    EXPECT_EQ(layout->a52Lfe, c.lfe);
  }
  EXPECT_EQ(speakerLayout(4)->mask, speaker::FrontLeft | speaker::FrontRight |
                                        speaker::FrontCenter | speaker::Lfe | speaker::RearLeft |
                                        speaker::RearRight);
  EXPECT_FALSE(speakerLayout(10));
  EXPECT_FALSE(speakerLayout(-1));
}

}  // namespace
}  // namespace kv::audio
