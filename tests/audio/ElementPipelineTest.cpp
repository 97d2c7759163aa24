// The kvdsp element in real pipelines, loaded from the staged codec folder like the player does.

#include "Signal.h"
#include "audio/dsp/Params.h"
#include "audio/dsp/Presets.h"
#include "audio/model/AudioEffectsModel.h"
#include "audio/model/ElementTarget.h"
#include "settings/SettingKeys.h"
#include "support/ElementProperties.h"
#include "support/TestEnv.h"

#include <gst/app/gstappsink.h>
#include <gst/audio/audio.h>
#include <gst/controller/gstdirectcontrolbinding.h>
#include <gst/controller/gstinterpolationcontrolsource.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <string>
#include <vector>

namespace kv::audio {
namespace {

// SetUpTestSuite initialises GStreamer once and scans KV_AUDIO_CODEC_DIR so the kvdsp plugin there
// is registered. SetUp then fails every test early if the factory is missing.
class KvDspElement : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gst_init(nullptr, nullptr);
    gst_registry_scan_path(gst_registry_get(), KV_AUDIO_CODEC_DIR);
  }
  void SetUp() override {
    ASSERT_NE(gst_element_factory_find("kvdsp"), nullptr)
        << "kvdsp not found in " KV_AUDIO_CODEC_DIR;
  }
};

struct Pulled {
  std::vector<float> samples;  // interleaved F32 (or converted from S16)
  int channels = 0, rate = 0;
  // firstRunning starts invalid, so pullAll records the first running time it sees; endRunning
  // keeps the latest buffer end.
  GstClockTime firstRunning = GST_CLOCK_TIME_NONE, endRunning = 0;
  std::size_t frames = 0;
};

// Pulls every sample of an appsink until EOS, collecting audio and running times.
Pulled pullAll(GstElement* sink) {
  Pulled result;
  // gst_app_sink_pull_sample blocks until a sample arrives and returns null at EOS, which ends the
  // loop.
  while (GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(sink))) {
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    const GstSegment* segment = gst_sample_get_segment(sample);
    GstCaps* caps = gst_sample_get_caps(sample);
    GstStructure* s = gst_caps_get_structure(caps, 0);
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    // PTS is turned into running time through the sample's segment, so delays, seeks and rate
    // changes show up in the recorded times.
    const GstClockTime running = gst_segment_to_running_time(segment, GST_FORMAT_TIME, pts);
    // A sample with an invalid running time leaves firstRunning invalid, so the next sample can
    // still set it.
    if (!GST_CLOCK_TIME_IS_VALID(result.firstRunning)) result.firstRunning = running;
    if (GST_CLOCK_TIME_IS_VALID(running)) {
      GstClockTime end = running;
      // The end is the running time of PTS plus duration; without a duration, the buffer's start
      // is used.
      if (GST_BUFFER_DURATION_IS_VALID(buffer))
        end = gst_segment_to_running_time(segment, GST_FORMAT_TIME,
                                          pts + GST_BUFFER_DURATION(buffer));
      result.endRunning = std::max(result.endRunning, end);
    }
    // Only audio caps add samples; a video appsink still adds running times.
    if (g_str_has_prefix(gst_structure_get_name(s), "audio/")) {
      GstAudioInfo info;
      gst_audio_info_from_caps(&info, caps);
      result.channels = GST_AUDIO_INFO_CHANNELS(&info);
      result.rate = GST_AUDIO_INFO_RATE(&info);
      GstMapInfo map;
      gst_buffer_map(buffer, &map, GST_MAP_READ);
      // Frames are bytes divided by bytes per frame: 4800 stereo F32 frames are 38400 bytes at 8
      // bytes a frame.
      const std::size_t frames = map.size / GST_AUDIO_INFO_BPF(&info);
      result.frames += frames;
      if (GST_AUDIO_INFO_FORMAT(&info) == GST_AUDIO_FORMAT_F32LE) {
        const auto* f = reinterpret_cast<const float*>(map.data);
        result.samples.insert(result.samples.end(), f, f + frames * result.channels);
      } else if (GST_AUDIO_INFO_FORMAT(&info) == GST_AUDIO_FORMAT_S16LE) {
        const auto* v = reinterpret_cast<const gint16*>(map.data);
        for (std::size_t i = 0; i < frames * result.channels; ++i)
          result.samples.push_back(v[i] / 32768.0f);
      }
      gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
  }
  return result;
}

GstElement* launch(const std::string& description) {
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  // A parse error records a non-fatal failure and frees the error; the pipeline, possibly null, is
  // still returned.
  EXPECT_EQ(error, nullptr) << (error ? error->message : "");
  if (error) g_error_free(error);
  return pipeline;
}

// Launches `description` (ending in "appsink name=out"), plays it to the end and tears it down.
Pulled playAndPull(const std::string& description) {
  GstElement* pipeline = launch(description);
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  Pulled pulled = pullAll(sink);
  // The pipeline is set to NULL before the references are dropped, releasing its resources.
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(sink);
  gst_object_unref(pipeline);
  return pulled;
}

// Runs to EOS and fails on an error message.
void runToEos(GstElement* pipeline) {
  // Waits up to 20 s for EOS or an error. A timeout is fatal, and an error adds its message as a
  // failure.
  ASSERT_NE(gst_element_set_state(pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* msg = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND,
                                               GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  ASSERT_NE(msg, nullptr) << "timed out";
  if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_ERROR) {
    GError* error = nullptr;
    gst_message_parse_error(msg, &error, nullptr);
    ADD_FAILURE() << error->message;
    g_error_free(error);
  }
  gst_message_unref(msg);
  gst_object_unref(bus);
}

// Runs a program from PATH with arguments (no shell) and tells whether it succeeded.
bool runTool(std::vector<std::string> args) {
  std::vector<gchar*> argv;
  // argv points into args' own strings; args is a by-value parameter, so they live until the call
  // returns. The list must end in nullptr.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  gint status = -1;
  // True only if the spawn succeeded and the wait status reports success; the tool's output is
  // discarded.
  return g_spawn_sync(nullptr, argv.data(), nullptr,
                      GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                  G_SPAWN_STDERR_TO_DEV_NULL),
                      nullptr, nullptr, nullptr, nullptr, &status, nullptr) &&
         g_spawn_check_wait_status(status, nullptr);
}

double seconds(GstClockTime t) { return double(t) / GST_SECOND; }

TEST_F(KvDspElement, EveryChainParameterIsAProperty) {
  GstElement* dsp = gst_element_factory_make("kvdsp", nullptr);
  ASSERT_NE(dsp, nullptr);
  for (const ParamDef& def : kParamTable)
    EXPECT_NE(g_object_class_find_property(G_OBJECT_GET_CLASS(dsp), std::string(def.name).c_str()),
              nullptr)
        << def.name;

  // The gst-launch forms of the convenience parameters drive the values behind them.
  gst_util_set_object_arg(G_OBJECT(dsp), "eq-bands", "<40,30,-30,-40,-20,20,40,40,40,37>");
  gst_util_set_object_arg(G_OBJECT(dsp), "environment", "29");
  gst_util_set_object_arg(G_OBJECT(dsp), "srs3", "200");
  GValue bands = G_VALUE_INIT;
  g_value_init(&bands, GST_TYPE_ARRAY);
  g_object_get_property(G_OBJECT(dsp), "eq-band-values", &bands);
  // eq-band-values has 1024 entries.
  ASSERT_EQ(gst_value_array_get_size(&bands), 1024u);
  // Each band value is the slider value halved: 40 gives 20 at bands 0 and 2, 30 gives 15 at band
  // 3, and 37 gives 18.5, rounded to even 18, at band 1023.
  EXPECT_EQ(g_value_get_int(gst_value_array_get_value(&bands, 0)), 20);
  EXPECT_EQ(g_value_get_int(gst_value_array_get_value(&bands, 2)), 20);
  EXPECT_EQ(g_value_get_int(gst_value_array_get_value(&bands, 3)), 15);
  EXPECT_EQ(g_value_get_int(gst_value_array_get_value(&bands, 1023)), 18);  // 37 / 2, ties to even
  g_value_unset(&bands);
  gint reflections = 0;
  gdouble decay = 0, lowCorner = 0;
  g_object_get(dsp, "env-reflections", &reflections, "env-decay-time", &decay, "bandpass-low",
               &lowCorner, nullptr);
  // The environment row number sets the env-* values, and srs3 drives bandpass-low; the expected
  // numbers are checked as given.
  EXPECT_EQ(reflections, -1219);  // Hallway
  EXPECT_DOUBLE_EQ(decay, 1.49);
  EXPECT_DOUBLE_EQ(lowCorner, 800.0);
  gst_object_unref(dsp);
}

// What gst-inspect, gst-launch and a controller go by: every table row's property carries the
// row's blurb and type, may change while playing and is controllable; the tap is read-only.
TEST_F(KvDspElement, PropertiesDeclareTheirTypeFlagsAndBlurb) {
  // The flags every parameter property must carry, so it can be set while playing and driven by a
  // controller.
  constexpr int kParamFlags = G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | GST_PARAM_CONTROLLABLE |
                              GST_PARAM_MUTABLE_PLAYING;
  std::vector<kv::test::PropertyShape> shapes;
  for (const ParamDef& def : kParamTable) {
    // Bool rows map to boolean, Int rows to int and all others to double; rows with count > 1
    // become GstValueArray properties.
    const GType scalar = def.type == ParamType::Bool  ? G_TYPE_BOOLEAN
                         : def.type == ParamType::Int ? G_TYPE_INT
                                                      : G_TYPE_DOUBLE;
    shapes.push_back({std::string(def.name), def.count > 1 ? GST_TYPE_ARRAY : scalar, kParamFlags,
                      std::string(def.blurb)});
  }
  shapes.push_back({"tap", G_TYPE_BYTES, G_PARAM_READABLE | G_PARAM_STATIC_STRINGS,
                    "The latest 40 ms of input before the chain, interleaved F32"});
  kv::test::expectPropertyShapes("kvdsp", shapes);
}

// A control binding drives a parameter from the buffer's stream time: the pre-amplifier drops
// from unity to half gain half-way through a tone.
TEST_F(KvDspElement, ControlledParameterFollowsStreamTime) {
  // Ten buffers of 4800 frames: one second of mono F32 at amplitude 0.5.
  GstElement* pipeline = launch(
      "audiotestsrc num-buffers=10 samplesperbuffer=4800 freq=1000 volume=0.5 ! "
      "audio/x-raw,format=F32LE,rate=48000,channels=1 ! kvdsp name=dsp ! appsink name=out "
      "sync=false");
  GstElement* dsp = gst_bin_get_by_name(GST_BIN(pipeline), "dsp");
  GstControlSource* preamp = gst_interpolation_control_source_new();
  // With no interpolation the value steps rather than ramps, so the gain changes at once at 0.5 s.
  g_object_set(preamp, "mode", GST_INTERPOLATION_MODE_NONE, nullptr);
  auto* timed = GST_TIMED_VALUE_CONTROL_SOURCE(preamp);
  // Preamp is 15000 at 0 and 7500 from 0.5 s, halving the tone from 0.5 to 0.25.
  gst_timed_value_control_source_set(timed, 0, 15000);
  gst_timed_value_control_source_set(timed, GST_SECOND / 2, 7500);
  ASSERT_TRUE(gst_object_add_control_binding(
      GST_OBJECT(dsp), gst_direct_control_binding_new_absolute(GST_OBJECT(dsp), "preamp", preamp)));
  gst_object_unref(preamp);
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  const Pulled pulled = pullAll(sink);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gint last = 0;
  // Read after the run: the property holds the last value the control source applied.
  g_object_get(dsp, "preamp", &last, nullptr);
  gst_object_unref(sink);
  gst_object_unref(dsp);
  gst_object_unref(pipeline);

  // 10 x 4800 = 48000 frames.
  ASSERT_EQ(pulled.frames, 48000u);
  EXPECT_EQ(last, 7500);
  // The first 24000 frames (0.5 s) should be at 0.5 and the rest at 0.25.
  EXPECT_NEAR(test::amplitudeAt(test::channel(pulled.samples, 1, 0, 0, 24000), 48000, 1000), 0.5,
              0.01);
  EXPECT_NEAR(test::amplitudeAt(test::channel(pulled.samples, 1, 0, 24000), 48000, 1000), 0.25,
              0.01);
}

TEST_F(KvDspElement, PresetThroughAudioTestSrcToAFileChangesTheBandLevel) {
  const QString folder = kv::test::makeTempFolder("kvdsp-file");
  const std::string path = QDir(folder).filePath("rock.wav").toStdString();
  const std::string rock = "<40,30,-30,-40,-20,20,40,40,40,40>";
  // 50 buffers of 960 frames make one second of S16 stereo at 0.2, run through the Rock curve into
  // a WAV file.
  GstElement* pipeline = launch(
      "audiotestsrc num-buffers=50 samplesperbuffer=960 freq=1700 volume=0.2 ! "
      "audio/x-raw,format=S16LE,rate=48000,channels=2 ! "
      "kvdsp eq-enabled=true eq-bands=\"" +
      rock + "\" ! wavenc ! filesink location=" + path);
  ASSERT_NE(pipeline, nullptr);
  runToEos(pipeline);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);

  // The file is read back through wavparse, so only what the element wrote is measured.
  const Pulled pulled =
      playAndPull("filesrc location=" + path + " ! wavparse ! appsink name=out sync=false");
  // The equaliser's leading silence is cut and its held-back end pushed out at EOS: every
  // frame arrives once.
  EXPECT_EQ(pulled.frames, 50u * 960u);
  // Measured on channel 0 from frame 4800 on.
  const double gain =
      test::toDb(test::amplitudeAt(test::channel(pulled.samples, 2, 0, 4800), 48000, 1700) / 0.2);
  EXPECT_NEAR(gain, eqBandGainDb(10), 1.0);  // Rock's sixth slider: 20 -> band value 10
}

TEST_F(KvDspElement, SpeedPropertyResamplesASoxFile) {
  const QString folder = kv::test::makeTempFolder("kvdsp-sox");
  const std::string path = QDir(folder).filePath("sine.wav").toStdString();
  // sox writes one second of 48 kHz stereo 16-bit sine at 1000 Hz, amplitude 0.5.
  ASSERT_TRUE(runTool({"sox", "-n", "-r", "48000", "-c", "2", "-b", "16", path, "synth", "1",
                       "sine", "1000", "vol", "0.5"}));

  struct Case {
    int speed;
  };
  for (const Case c : {Case{500}, Case{2000}}) {
    GstElement* pipeline =
        launch("filesrc location=" + path + " ! wavparse ! kvdsp speed=" + std::to_string(c.speed) +
               " ! appsink name=out sync=false");
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    const Pulled first = pullAll(sink);
    // Playing it again after the end (a repeat) goes through the drained resampler.
    ASSERT_TRUE(gst_element_seek_simple(pipeline, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0));
    const Pulled pulled = pullAll(sink);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    const double factor = c.speed / 1000.0;
    EXPECT_EQ(first.frames, pulled.frames);
    // Speed 500 should give 96000 frames ending at running time 2 s; speed 2000 should give 24000
    // frames ending at 0.5 s.
    EXPECT_NEAR(double(pulled.frames), 48000 / factor, 48000 / factor * 0.01) << c.speed;
    EXPECT_NEAR(seconds(pulled.endRunning), 1.0 / factor, 0.01 / factor) << c.speed;
    EXPECT_NEAR(
        test::peakFrequency(test::channel(pulled.samples, 2, 0, 2000, pulled.frames - 2000), 48000),
        1000 * factor, 3.0)
        << c.speed;
  }
}

TEST_F(KvDspElement, RateSeekKeepsAudioWithVideoAtTheChosenSpeed) {
  // A small film with picture and sound, decoded the way the player builds its graph.
  const std::string film =
      QDir(kv::test::makeTempFolder("kvdsp-film")).filePath("film.mp4").toStdString();
  // ffmpeg makes a two-second file with a 25 fps test picture and an 800 Hz tone at 48 kHz.
  ASSERT_TRUE(runTool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                       "testsrc=size=96x64:rate=25:duration=2", "-f", "lavfi", "-i",
                       "sine=frequency=800:sample_rate=48000:duration=2", "-c:v", "mpeg4", "-c:a",
                       "aac", "-shortest", film}));
  for (double rate : {0.5, 2.0}) {
    GstElement* pipeline = launch("filesrc location=" + film +
                                  " ! decodebin name=d "
                                  "d. ! queue ! videoconvert ! appsink name=video sync=false "
                                  "d. ! queue ! audioconvert ! audio/x-raw,format=F32LE ! kvdsp ! "
                                  "appsink name=audio sync=false");
    GstElement* video = gst_bin_get_by_name(GST_BIN(pipeline), "video");
    GstElement* audio = gst_bin_get_by_name(GST_BIN(pipeline), "audio");
    // Waits up to 10 s for the pipeline to reach PAUSED before sending the rate seek; anything but
    // success is fatal.
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    ASSERT_EQ(gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND),
              GST_STATE_CHANGE_SUCCESS);
    // The player's speed change: a flushing seek with the new rate.
    ASSERT_TRUE(gst_element_seek(pipeline, rate, GST_FORMAT_TIME,
                                 GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                 GST_SEEK_TYPE_SET, 0, GST_SEEK_TYPE_SET, GST_SECOND));
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    const Pulled a = pullAll(audio);
    const Pulled v = pullAll(video);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(video);
    gst_object_unref(audio);
    gst_object_unref(pipeline);
    // One second of media at rate 0.5 should end at running time 2 s with 96000 frames; at rate
    // 2.0 it should end at 0.5 s with 24000.
    const double expected = 1.0 / rate;
    EXPECT_NEAR(seconds(a.endRunning), expected, expected * 0.05) << "audio at rate " << rate;
    EXPECT_NEAR(seconds(v.endRunning), expected, expected * 0.05) << "video at rate " << rate;
    EXPECT_NEAR(seconds(a.endRunning), seconds(v.endRunning), 0.05) << rate;
    EXPECT_NEAR(double(a.frames), 48000 * expected, 48000 * expected * 0.05) << rate;
    // At least 4000 frames are needed, because the frequency slice leaves out 1000 frames at each
    // end.
    ASSERT_GT(a.frames, 4000u);
    // The 800 Hz tone should read 800 x rate: 400 Hz at 0.5 and 1600 Hz at 2.0.
    EXPECT_NEAR(
        test::peakFrequency(test::channel(a.samples, a.channels, 0, 1000, a.frames - 1000), 48000),
        800 * rate, 4.0);
  }
}

TEST_F(KvDspElement, StageLatencyIsTakenOutOfTheTimestamps) {
  // Ticks every 500 ms; the equaliser (32 ms) and the pitch stage (about 100 ms) hold the
  // audio back, yet a tick must come at the same running time as through an idle chain.
  const char* cases[] = {
      "", "eq-enabled=true eq-bands=\"<40,30,-30,-40,-20,20,40,40,40,40>\"",
      "tonality-enabled=true tonality=1200 eq-enabled=true eq-bands=\"<0,0,0,0,0,30,0,0,0,0>\""};
  double reference = 0.0;
  for (const char* settings : cases) {
    // Thirty buffers of 1600 frames: one second of mono with a tick every 500 ms.
    const Pulled pulled = playAndPull(
        "audiotestsrc wave=ticks tick-interval=500000000 freq=1500 num-buffers=30 "
        "samplesperbuffer=1600 ! "
        "audio/x-raw,format=F32LE,rate=48000,channels=1 ! kvdsp " +
        std::string(settings) + " ! appsink name=out sync=false");
    ASSERT_GT(pulled.frames, 30000u) << settings;
    // The samples run contiguously from the first running time; find the second tick.
    std::size_t onset = 0;
    // The search starts at 0.1 s (4800 frames), past the tick at time 0, so the first loud sample
    // found belongs to the 0.5 s tick.
    for (std::size_t f = std::size_t(0.1 * 48000); f < pulled.frames && !onset; ++f)
      if (std::fabs(pulled.samples[f]) > 0.1) onset = f;
    ASSERT_GT(onset, 0u) << settings;
    // Tick time is the first running time plus onset / 48000. The empty settings run first and
    // sets the reference; the other cases must match it within 15 ms.
    const double tickAt = seconds(pulled.firstRunning) + double(onset) / 48000;
    if (!*settings)
      reference = tickAt;
    else
      EXPECT_NEAR(tickAt, reference, 0.015) << settings;
  }
}

TEST_F(KvDspElement, DelayMovesAudioAgainstTheClock) {
  for (int delay : {300, -300}) {
    const Pulled pulled = playAndPull(
        "audiotestsrc num-buffers=10 samplesperbuffer=4800 ! audio/x-raw,rate=48000 ! kvdsp "
        "delay=" +
        std::to_string(delay) + " ! appsink name=out sync=false");
    // The stream ends at 1 s; its running time moves by the delay.
    EXPECT_NEAR(seconds(pulled.endRunning), 1.0 + delay / 1000.0, 0.002) << delay;
  }
}

TEST_F(KvDspElement, TapHoldsTheLatestInput) {
  GstElement* pipeline = launch(
      "audiotestsrc num-buffers=5 samplesperbuffer=4800 wave=sine volume=0.5 ! "
      "audio/x-raw,format=F32LE,rate=48000,channels=2 ! kvdsp name=dsp preamp=5000 ! fakesink "
      "sync=false");
  runToEos(pipeline);
  GstElement* dsp = gst_bin_get_by_name(GST_BIN(pipeline), "dsp");
  GBytes* tap = nullptr;
  g_object_get(dsp, "tap", &tap, nullptr);
  ASSERT_NE(tap, nullptr);
  gsize size = 0;
  const auto* data = static_cast<const float*>(g_bytes_get_data(tap, &size));
  // 1920 stereo float frames: 40 ms at 48 kHz.
  ASSERT_EQ(size, 1920u * 2 * sizeof(float));
  std::vector<float> left;
  for (gsize i = 0; i < size / sizeof(float); i += 2) left.push_back(data[i]);
  EXPECT_NEAR(test::rms(left), 0.5 / std::sqrt(2.0), 0.01);  // before the pre-amplifier
  g_bytes_unref(tap);
  gst_object_unref(dsp);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
}

// This pipeline has no player output behind it: balance and speaker mode go nowhere.
struct NoOutput final : AudioOutputControl {
  void setBalance(int) override {}
  bool applySpeakerMode(int) override { return true; }
};

TEST_F(KvDspElement, EffectsModelDrivesTheElementInAPlayingPipeline) {
  // Clearing the section means only the Sync value written next differs from the defaults the
  // model loads.
  kv::settings::mainSettings().eraseSection("Audio Effects");
  kv::settings::write(kv::settings::keys::audio_effects::Sync, 200);
  GstElement* pipeline = launch(
      "audiotestsrc num-buffers=25 samplesperbuffer=1920 freq=1700 volume=0.2 ! "
      "audio/x-raw,format=S16LE,rate=48000,channels=2 ! kvdsp name=dsp ! appsink name=out "
      "sync=false");
  GstElement* dsp = gst_bin_get_by_name(GST_BIN(pipeline), "dsp");
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
  {
    ElementTarget target(dsp);
    NoOutput output;
    AudioEffectsModel model(target, output, [] { return false; });  // a media file: 15000 - 3000
    model.loadPage();
    model.selectEqualizerPreset(14);  // Rock
    // Rock's band value 10 appears at index 48, with the equaliser on and the preamp at 12000.
    EXPECT_EQ(target.get(ParamId::EqBandValues, 48), 10.0);
    EXPECT_EQ(target.get(ParamId::EqEnabled), 1.0);
    EXPECT_EQ(target.get(ParamId::Preamp), 12000.0);
  }
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  const Pulled pulled = pullAll(sink);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  const double gain =
      test::toDb(test::amplitudeAt(test::channel(pulled.samples, 2, 0, 4800), 48000, 1700) / 0.2);
  // Expected gain is the band's gain plus 20 log10(12000 / 15000), about -1.94 dB.
  EXPECT_NEAR(gain, eqBandGainDb(10) + test::toDb(12000.0 / 15000.0), 1.0);
  EXPECT_NEAR(seconds(pulled.firstRunning), 0.2, 0.002);  // "Sync" 200 ms
  gst_object_unref(sink);
  gst_object_unref(dsp);
  gst_object_unref(pipeline);
}

}  // namespace
}  // namespace kv::audio
