// The chain on real PCM blocks: what each stage does to a signal, measured.

#include "Signal.h"
#include "audio/dsp/Chain.h"
#include "audio/dsp/Presets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>

namespace kv::audio {
namespace {

using test::amplitudeAt;
using test::channel;
using test::peakFrequency;
using test::sine;
using test::toDb;

// Sample rate for every chain here, so kRate frames is one second: kRate / 2 is half a second and
// kRate / 25 is 40 ms.
constexpr int kRate = 48000;

// Runs a float signal through the chain in buffers of `block` frames (then drains).
std::vector<float> run(Chain& chain, const std::vector<float>& in, int channels,
                       std::size_t block = 4096) {
  // scratch is reused for every block and resized to the bound Chain::maxOutputFrames gives for n
  // input frames, because a stage such as slow speed can emit more frames than it takes in.
  std::vector<float> out, scratch;
  // Frames, not samples: in is interleaved, so 4096 stereo frames are 8192 floats.
  const std::size_t frames = in.size() / channels;
  for (std::size_t at = 0; at < frames; at += block) {
    // The last block may be short: 48000 frames in blocks of 4096 end with 48000 - 11 x 4096 =
    // 2944 frames.
    const std::size_t n = std::min(block, frames - at);
    scratch.resize(Chain::maxOutputFrames(n) * channels);
    // The last argument is the output capacity in frames, so the scratch size in samples is
    // divided by the channel count.
    const std::size_t got =
        chain.process(&in[at * channels], n, scratch.data(), scratch.size() / channels);
    // Only the got frames are kept; the rest of scratch may still hold an earlier block's audio.
    out.insert(out.end(), scratch.begin(), scratch.begin() + got * channels);
  }
  // The drain pulls out what the stages still hold after the last input, 8192 frames per call,
  // until it returns 0; without it echo tails, reverb tails and resampled ends would be missing
  // from the result.
  scratch.resize(8192 * channels);
  while (const std::size_t tail = chain.drain(scratch.data(), 8192))
    out.insert(out.end(), scratch.begin(), scratch.begin() + tail * channels);
  return out;
}

// A refused format only records a non-fatal failure, so the test goes on and its own checks fail.
Chain& floatChain(Chain& chain, int channels = 2, int rate = kRate) {
  EXPECT_TRUE(chain.configure({rate, channels, SampleType::F32}));
  return chain;
}

TEST(ChainNeutral, NeutralSettingsPassEveryFormatBitExact) {
  struct Case {
    SampleType type;
    int channels;
  };
  // Integer and float formats with mono, stereo, 5.1 and 8 channels; each case gets a fresh chain,
  // so nothing carries over between cases.
  const Case cases[] = {{SampleType::S16, 2},
                        {SampleType::S24, 6},
                        {SampleType::S32, 1},
                        {SampleType::F32, 8},
                        {SampleType::S16, 6}};
  // A fixed seed makes the random input the same on every run.
  std::mt19937 random(7);
  for (const Case& c : cases) {
    Chain chain;
    ASSERT_TRUE(chain.configure({kRate, c.channels, c.type}));
    // Every stage switched on at its neutral value, or off.
    chain.params().set(ParamId::EqEnabled, 1);
    chain.params().set(ParamId::TonalityEnabled, 1);
    chain.params().set(ParamId::SurroundEnabled, 1);
    chain.params().set(ParamId::BassEnabled, 1);
    chain.params().set(ParamId::TrebleEnabled, 1);
    PcmFormat format{kRate, c.channels, c.type};
    // The buffer is sized through bytesPerFrame, so each format's own frame size sets how many
    // bytes 3000 frames take.
    std::vector<std::uint8_t> in(std::size_t(3000) * format.bytesPerFrame());
    for (auto& b : in) b = std::uint8_t(random());
    if (c.type == SampleType::F32)  // random bytes may be NaNs; use real samples
      for (std::size_t i = 0; i < in.size() / 4; ++i) {
        const float v = std::uniform_real_distribution<float>(-1, 1)(random);
        std::memcpy(&in[i * 4], &v, 4);
      }
    // out has the same size as in: with neutral settings the chain must return exactly 3000 frames
    // and identical bytes.
    std::vector<std::uint8_t> out(in.size());
    ASSERT_EQ(chain.process(in.data(), 3000, out.data(), 3000), 3000u);
    // A byte comparison, so any changed sample fails, including a float that comes back only
    // slightly altered.
    EXPECT_EQ(in, out) << "type " << int(c.type) << " channels " << c.channels;
  }
}

TEST(ChainNeutral, IntegerRoundTripThroughActiveStagesStaysWithinOneStep) {
  // A stage at work forces the float path; a 0 ms echo at 0 feedback is the identity.
  for (SampleType type : {SampleType::S16, SampleType::S24}) {
    Chain chain;
    ASSERT_TRUE(chain.configure({kRate, 2, type}));
    chain.params().set(ParamId::EchoEnabled, 1);
    PcmFormat format{kRate, 2, type};
    // At amplitude 0.9 the sine stays below full scale, so converting to an integer format cannot
    // clip.
    std::vector<float> signal = sine(kRate, 2, 2048, 997, 0.9);
    std::vector<std::uint8_t> in(2048 * format.bytesPerFrame()), out(in.size());
    // Converting to the integer format first makes the reference a below the quantised input
    // rather than the ideal sine.
    fromFloat(signal.data(), type, in.data(), signal.size());
    chain.process(in.data(), 2048, out.data(), 2048);
    std::vector<float> a(signal.size()), b(signal.size());
    toFloat(in.data(), type, a.data(), a.size());
    toFloat(out.data(), type, b.data(), b.size());
    // One quantisation step: 1/32768 for 16-bit and 1/8388608 = 2^-23 for 24-bit; the factor 1.01
    // leaves room for float rounding on top of that single step.
    const float step = type == SampleType::S16 ? 1.0f / 32768 : 1.0f / 8388608;
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_LE(std::fabs(a[i] - b[i]), step * 1.01f) << i;
  }
}

TEST(ChainEqualiser, PresetChangesLevelAsTheDocumentedCurve) {
  struct Case {
    int preset;
    int slider;
    double freq;
  };
  // Frequencies well inside a slider's run of bands (band i spans i x 23.4 Hz at 48 kHz).
  const Case cases[] = {
      {6, 9, 18000},  // Full Treble, 90 -> band 45 -> +10.8 dB
      {4, 7, 4900},   // Full Bass, -50 -> band -25 -> -6 dB
      {14, 3, 530},   // Rock, -40 -> -20 -> -4.8 dB
      {1, 6, 2800},   // Classical, -40 -> -4.8 dB
      {14, 5, 1700},  // Rock, 20 -> 10 -> +2.4 dB
      {2, 5, 1700},   // Club, 20
  };
  for (const Case& c : cases) {
    Chain chain;
    floatChain(chain);
    chain.params().set(ParamId::EqEnabled, 1);
    for (int s = 0; s < kEqSliderCount; ++s)
      chain.params().set(ParamId::EqBands, kEqPresets[c.preset].sliders[s], s);
    const auto in = sine(kRate, 2, kRate, c.freq, 0.2);
    const auto out = run(chain, in, 2);
    // The expected level comes from the same helpers the chain documents: for example, slider 20
    // becomes band value 10, which gives +2.4 dB. The test therefore checks the chain against its
    // curve rather than against a fixed number.
    const double expected =
        eqBandGainDb(eqBandValueForSlider(kEqPresets[c.preset].sliders[c.slider]));
    // Measures channel 0 over 40000 frames starting at frame 4096, leaving out the start of the
    // output. Dividing by the input amplitude 0.2 makes 0 dB mean unchanged.
    const double measured = toDb(amplitudeAt(channel(out, 2, 0, 4096, 40000), kRate, c.freq) / 0.2);
    EXPECT_NEAR(measured, expected, 1.0) << kEqPresets[c.preset].name << " at " << c.freq << " Hz";
  }
}

TEST(ChainSpeed, ResamplesLikeATape) {
  struct Case {
    int permille;
  };
  for (const Case c : {Case{500}, Case{2000}, Case{800}}) {
    Chain chain;
    floatChain(chain);
    chain.params().set(ParamId::Speed, c.permille);
    const auto in = sine(kRate, 2, kRate, 1000, 0.5);
    // Blocks of 4800 frames, 100 ms each.
    const auto out = run(chain, in, 2, 4800);
    const double factor = c.permille / 1000.0;
    // At speed 500 the factor is 0.5, so one second of input should become 48000 / 0.5 = 96000
    // frames; at 2000 it should become 24000.
    const double expectedFrames = kRate / factor;
    EXPECT_NEAR(double(out.size() / 2), expectedFrames, expectedFrames * 0.01) << c.permille;
    // Skips 2000 frames at each end. A 1000 Hz tone played at factor 0.5 should read 500 Hz, as a
    // tape would.
    EXPECT_NEAR(peakFrequency(channel(out, 2, 1, 2000, std::size_t(expectedFrames) - 2000), kRate),
                1000 * factor, 2.0)
        << c.permille;
  }
}

TEST(ChainSpeed, SegmentRateMultipliesTheSpeed) {
  Chain chain;
  floatChain(chain);
  chain.setSegmentRate(2.0);
  chain.params().set(ParamId::Speed, 500);  // 2 x 0.5: back to normal speed, stage bypassed
  // The combined factor is the segment rate times Speed / 1000.
  EXPECT_DOUBLE_EQ(chain.speedFactor(), 1.0);
  chain.params().set(ParamId::Speed, 1000);
  // With Speed at 1000 and the segment rate still 2, one second of input should come out as about
  // 24000 frames.
  const auto out = run(chain, sine(kRate, 2, kRate, 440, 0.5), 2);
  EXPECT_NEAR(double(out.size() / 2), kRate / 2.0, kRate * 0.005);
}

TEST(ChainTonality, ScalesPitchAndKeepsLength) {
  for (int pitch : {1500, 750}) {
    Chain chain;
    floatChain(chain);
    chain.params().set(ParamId::TonalityEnabled, 1);
    chain.params().set(ParamId::Tonality, pitch);
    const auto in = sine(kRate, 2, kRate, 1000, 0.5);
    std::vector<float> out(in.size());
    std::size_t total = 0;
    // Each call gets exactly n frames of room in an output the size of the input, so the pitch
    // stage must keep the length: the frame counts have to add up to 48000.
    for (std::size_t at = 0; at < std::size_t(kRate); at += 4096) {
      const std::size_t n = std::min<std::size_t>(4096, kRate - at);
      total += chain.process(&in[at * 2], n, &out[at * 2], n);
    }
    EXPECT_EQ(total, std::size_t(kRate));
    // The tonality value is also the expected frequency: at 1500 the 1000 Hz tone should peak near
    // 1500 Hz, at 750 near 750 Hz, measured from frame 16384.
    EXPECT_NEAR(peakFrequency(channel(out, 2, 0, 16384), kRate), pitch, 6.0) << pitch;
  }
}

TEST(ChainEcho, PutsACopyAtEachSidesDelay) {
  Chain chain;
  floatChain(chain);
  chain.params().set(ParamId::EchoEnabled, 1);
  // 250 ms at 48 kHz is 12000 frames and 100 ms is 4800 frames, the offsets checked below.
  chain.params().set(ParamId::EchoLeft, 250);
  chain.params().set(ParamId::EchoRight, 100);
  std::vector<float> in(std::size_t(kRate) * 2, 0.0f);
  const std::size_t click = 4800;
  // A single 0.8 click on both channels at frame 4800.
  in[click * 2] = in[click * 2 + 1] = 0.8f;
  const auto out = run(chain, in, 2, 1000);
  // Wet/dry 50: the click at half level, then its copy at half level, nothing else.
  struct Expect {
    int c;
    std::size_t at;
  };
  for (const Expect e :
       {Expect{0, click}, Expect{0, click + 12000}, Expect{1, click}, Expect{1, click + 4800}})
    EXPECT_NEAR(out[e.at * 2 + e.c], 0.4f, 1e-6) << e.c << "@" << e.at;
  double energy = 0;
  for (float v : out) energy += double(v) * v;
  // Four samples of 0.4 give 4 x 0.16 = 0.64; any other nonzero sample would add energy, so this
  // proves nothing else came out.
  EXPECT_NEAR(energy, 4 * 0.16, 1e-5);
}

TEST(ChainEcho, FeedbackRepeatsCrossSidesWithPanDelay) {
  Chain chain;
  floatChain(chain);
  chain.params().set(ParamId::EchoEnabled, 1);
  chain.params().set(ParamId::EchoLeft, 100);
  chain.params().set(ParamId::EchoRight, 100);
  // Per the expectations below, each repeat is half the one before: 1.0, then 0.5, then 0.25.
  chain.params().set(ParamId::EchoFeedback, 50);
  std::vector<float> in(std::size_t(kRate) * 2, 0.0f);
  in[0] = 1.0f;  // left only
  // A 100 ms delay is 4800 frames, so the repeats are expected at frames 4800 and 9600.
  const auto out = run(chain, in, 2, 1000);
  EXPECT_NEAR(out[4800 * 2 + 0], 0.5f, 1e-6);   // first repeat on the left
  EXPECT_NEAR(out[9600 * 2 + 1], 0.25f, 1e-6);  // second repeat crossed to the right
  EXPECT_NEAR(out[9600 * 2 + 0], 0.0f, 1e-6);
}

TEST(ChainRouting, MixAndPhaseInvertOnFivePointOneTouchOnlyTheirChannels) {
  constexpr int ch = 6;
  struct Case {
    const char* name;
    std::array<int, ch> order;  // channel-order
    int invertMask;
    std::array<int, ch> source;  // expected: output c = sign x input source[c]
    std::array<float, ch> sign;
  };
  const Case cases[] = {
      {"left mix", {1, 1, 2, 3, 4, 5}, 0, {1, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1}},
      {"right mix", {0, 0, 2, 3, 4, 5}, 0, {0, 0, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1}},
      {"invert 0", {0, 1, 2, 3, 4, 5}, 1, {0, 1, 2, 3, 4, 5}, {-1, 1, 1, 1, 1, 1}},
      {"invert 0 and mix", {1, 1, 2, 3, 4, 5}, 1, {1, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1}},
  };
  std::vector<float> in(1024 * ch);
  // Each sample's value encodes its channel: channel k carries (k + 1) x 0.1, and every seventh
  // sample index is negated. A wrong source channel or a wrong sign therefore shows up as a
  // different value.
  for (std::size_t i = 0; i < in.size(); ++i)
    in[i] = float((i % ch) + 1) * 0.1f * (i % 7 == 0 ? -1 : 1);
  for (const Case& c : cases) {
    Chain chain;
    floatChain(chain, ch);
    // ChannelOrder takes one entry per output channel i; its value is the source channel.
    for (int i = 0; i < ch; ++i) chain.params().set(ParamId::ChannelOrder, c.order[i], i);
    chain.params().set(ParamId::PhaseInvert, c.invertMask);
    std::vector<float> out(in.size());
    chain.process(in.data(), 1024, out.data(), 1024);
    // Phase invert runs before the channel order (stage 2 before stage 6).
    for (std::size_t f = 0; f < 1024; ++f)
      for (int k = 0; k < ch; ++k) {
        const int s = c.source[k];
        // Inversion is looked up by the source channel s, because the sign is applied before the
        // reordering. In "invert 0 and mix" no output reads channel 0, so every sign stays +1.
        const float inverted = (c.invertMask >> s & 1) ? -1.0f : 1.0f;
        ASSERT_FLOAT_EQ(out[f * ch + k], inverted * in[f * ch + s]) << c.name << " ch " << k;
      }
  }
}

TEST(ChainFilters, GainAtFrequencyFollowsEachStage) {
  struct Case {
    const char* name;
    std::vector<std::pair<ParamId, double>> settings;
    double freq;
    double minDb, maxDb;
  };
  // The preamp ranges match gains of 7500 / 15000 = 0.5 (-6.02 dB) and 30000 / 15000 = 2 (+6.02
  // dB).
  const Case cases[] = {
      {"preamp 7500", {{ParamId::Preamp, 7500}}, 1000, -6.1, -5.9},
      {"preamp 30000", {{ParamId::Preamp, 30000}}, 1000, 5.9, 6.1},
      {"bass 1000 at 50 Hz", {{ParamId::BassEnabled, 1}, {ParamId::Bass, 1000}}, 50, 5.5, 6.1},
      {"bass leaves 5 kHz", {{ParamId::BassEnabled, 1}, {ParamId::Bass, 2000}}, 5000, -0.1, 0.1},
      {"treble 2000 at 20 kHz",
       {{ParamId::TrebleEnabled, 1}, {ParamId::Treble, 2000}},
       20000,
       7.0,
       10.0},
      {"treble leaves 1 kHz",
       {{ParamId::TrebleEnabled, 1}, {ParamId::Treble, 2000}},
       1000,
       -0.1,
       0.1},
      {"band-pass passes 1.5 kHz", {{ParamId::SrsEnabled, 1}, {ParamId::Srs1, 0}}, 1500, -1.0, 0.1},
      {"band-pass stops 60 Hz", {{ParamId::SrsEnabled, 1}, {ParamId::Srs1, 0}}, 60, -100, -30},
      {"band-pass stops 16 kHz", {{ParamId::SrsEnabled, 1}, {ParamId::Srs1, 0}}, 16000, -100, -20},
  };
  for (const Case& c : cases) {
    Chain chain;
    floatChain(chain);
    // Settings are applied in list order, so each stage's Enabled flag is set before its value.
    for (auto [id, value] : c.settings) chain.params().set(id, value);
    // Half a second of tone at 0.25; the level is read from frame 4800 on, leaving out the first
    // 100 ms.
    const auto out = run(chain, sine(kRate, 2, kRate / 2, c.freq, 0.25), 2);
    const double db = toDb(amplitudeAt(channel(out, 2, 0, 4800), kRate, c.freq) / 0.25);
    EXPECT_GE(db, c.minDb) << c.name;
    EXPECT_LE(db, c.maxDb) << c.name;
  }
}

TEST(ChainSurround, WidensTheSideAndKeepsTheMid) {
  Chain chain;
  floatChain(chain, 6);
  chain.params().set(ParamId::SurroundEnabled, 1);
  chain.params().set(ParamId::SurroundVolume, 5000);
  // Six channels; only the first two should change.
  std::vector<float> in = {0.3f, 0.1f, 0.5f, 0.6f, 0.7f, 0.8f};
  std::vector<float> out(6);
  chain.process(in.data(), 1, out.data(), 1);
  // mid 0.2, side 0.1 doubled to 0.2
  EXPECT_NEAR(out[0], 0.4f, 1e-6);
  EXPECT_NEAR(out[1], 0.0f, 1e-6);
  // Channels 2 to 5 must pass through unchanged.
  for (int c = 2; c < 6; ++c) EXPECT_FLOAT_EQ(out[c], in[c]);
}

TEST(ChainReverb, DecayFollowsTheDecayTime) {
  struct Case {
    const char* name;
    std::vector<std::pair<ParamId, double>> settings;
    double decay;
  };
  const Case cases[] = {
      {"space 1000 ms",
       {{ParamId::SpaceEnabled, 1}, {ParamId::Space, 1000}, {ParamId::SpaceHfRatio, 0.999}},
       1.0},
      {"space 2500 ms",
       {{ParamId::SpaceEnabled, 1}, {ParamId::Space, 2500}, {ParamId::SpaceHfRatio, 0.999}},
       2.5},
      {"environment 0.8 s",
       {{ParamId::EnvironmentEnabled, 1},
        {ParamId::EnvDecayTime, 0.8},
        {ParamId::EnvDecayHfRatio, 1.0}},
       0.8},
      {"Plate row", {{ParamId::EnvironmentEnabled, 1}, {ParamId::Environment, 9}}, 1.3},
      {"Concert Hall row", {{ParamId::EnvironmentEnabled, 1}, {ParamId::Environment, 25}}, 3.92},
  };
  for (const Case& c : cases) {
    Chain chain;
    floatChain(chain);
    for (auto [id, value] : c.settings) chain.params().set(id, value);
    // kRate x 6 x 2 floats is six seconds of stereo, longer than the longest expected decay of
    // 3.92 s.
    std::vector<float> in(std::size_t(kRate) * 6 * 2, 0.0f);
    // A unit impulse on both channels at frame 0.
    in[0] = in[1] = 1.0f;
    auto out = run(chain, in, 2, 8192);
    out[0] -= 1.0f;  // keep only the wet part
    out[1] -= 1.0f;
    const double measured = test::decayTime(channel(out, 2, 0), kRate);
    // A 30% tolerance: the 1.0 s case must measure between 0.7 and 1.3 s.
    EXPECT_NEAR(measured, c.decay, c.decay * 0.3) << c.name;
  }
}

TEST(ChainLifecycle, ResetDropsHistoryAndFormatChangesReconfigure) {
  Chain chain;
  floatChain(chain);
  chain.params().set(ParamId::EchoEnabled, 1);
  // A 10 ms echo is 480 frames, far shorter than the 2048 silent frames that follow, so any echo
  // still held after reset would appear.
  chain.params().set(ParamId::EchoLeft, 10);
  chain.params().set(ParamId::EchoRight, 10);
  auto loud = sine(kRate, 2, 256, 440, 0.9);
  std::vector<float> out(loud.size());
  chain.process(loud.data(), 256, out.data(), 256);
  chain.reset();
  std::vector<float> silence(2048 * 2, 0.0f);
  // The output is prefilled with 1.0, so a frame the chain left unwritten would also fail the
  // comparison.
  out.assign(silence.size(), 1.0f);
  chain.process(silence.data(), 2048, out.data(), 2048);
  EXPECT_EQ(out, silence) << "the echo line must be empty after a flush";

  // 5.1 at 44.1 kHz after stereo 48 kHz, then an impossible format is refused and passes through.
  ASSERT_TRUE(chain.configure({44100, 6, SampleType::S16}));
  std::vector<std::int16_t> pcm(600 * 6, 1000), pcmOut(pcm.size());
  // After switching to S16 5.1 at 44.1 kHz, all 600 frames must come back.
  EXPECT_EQ(chain.process(pcm.data(), 600, pcmOut.data(), 600), 600u);
  // Nine channels are refused; the chain must then copy the 10 frames through unchanged.
  EXPECT_FALSE(chain.configure({44100, 9, SampleType::S16}));
  std::vector<std::int16_t> raw(9 * 10, 123), rawOut(raw.size());
  EXPECT_EQ(chain.process(raw.data(), 10, rawOut.data(), 10), 10u);
  EXPECT_EQ(raw, rawOut);
}

TEST(ChainLifecycle, DrainReturnsWhatTheStagesHoldBack) {
  // Equaliser, pitch and speed together: after the drain the whole input has come out (at
  // speed 2000 in half the frames), including the last tone burst.
  Chain chain;
  floatChain(chain);
  chain.params().set(ParamId::EqEnabled, 1);
  // Only slider 5 is raised, to 20.
  chain.params().set(ParamId::EqBands, 20, 5);
  chain.params().set(ParamId::TonalityEnabled, 1);
  chain.params().set(ParamId::Tonality, 1200);
  chain.params().set(ParamId::Speed, 2000);
  const std::size_t frames = kRate;
  auto in = std::vector<float>(frames * 2, 0.0f);
  const auto burst = sine(kRate, 2, 4800, 1000, 0.5);
  // The burst fills the last 4800 frames (100 ms) of an otherwise silent second.
  std::copy(burst.begin(), burst.end(), in.end() - burst.size());  // the last 100 ms
  const auto out = run(chain, in, 2);
  const double latency = chain.latencySeconds();
  // latency * kRate turns seconds into frames; subtracting it from the output length should leave
  // about 48000 / 2 = 24000 frames, within 300.
  const std::size_t kept = out.size() / 2 - std::size_t(latency * kRate);  // as the element cuts
  EXPECT_NEAR(double(kept), frames / 2.0, 300.0);
  // The burst (at half length after speed 2000) sits at the end.
  EXPECT_GT(test::rms(channel(out, 2, 0, out.size() / 2 - 2000)), 0.2);
}

TEST(ChainLifecycle, NonFiniteInputDoesNotPoisonTheStages) {
  Chain chain;
  floatChain(chain);
  chain.params().set(ParamId::EnvironmentEnabled, 1);
  chain.params().set(ParamId::EqEnabled, 1);
  chain.params().set(ParamId::EqBands, 40, 0);
  chain.params().set(ParamId::BassEnabled, 1);
  chain.params().set(ParamId::Bass, 1000);
  auto broken = sine(kRate, 2, 4096, 440, 0.5);
  // A NaN at sample 100 and an infinity at sample 201: frame 50 on the left and frame 100 on the
  // right.
  broken[100] = std::numeric_limits<float>::quiet_NaN();
  broken[201] = std::numeric_limits<float>::infinity();
  std::vector<float> out(broken.size());
  chain.process(broken.data(), 4096, out.data(), 4096);
  const auto good = sine(kRate, 2, kRate, 440, 0.5);
  // One clean second follows. Every sample must be finite, and the RMS from frame 8192 on must
  // exceed 0.1 (a 0.5 sine has RMS about 0.35), so the stages may not go silent either.
  const auto after = run(chain, good, 2);
  for (float v : after) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(test::rms(channel(after, 2, 0, 8192)), 0.1);
}

TEST(ChainSpeed, ReturningFromNormalSpeedPlaysNoStaleAudio) {
  Chain chain;
  floatChain(chain);
  chain.params().set(ParamId::Speed, 500);
  const auto loud = sine(kRate, 2, 4096, 440, 0.9);
  // The first run at half speed ends with drains that empty what the speed stage holds.
  run(chain, loud, 2);  // (drains)
  chain.params().set(ParamId::Speed, 500);
  std::vector<float> out(Chain::maxOutputFrames(4096) * 2);
  chain.process(loud.data(), 4096, out.data(), out.size() / 2);
  // Speed 1000 switches to normal speed. Switching back to 500 and feeding silence must then give
  // only exact zeros, so none of the loud blocks may remain in the resampler.
  chain.params().set(ParamId::Speed, 1000);
  chain.process(loud.data(), 4096, out.data(), out.size() / 2);
  chain.params().set(ParamId::Speed, 500);
  const std::vector<float> silence(4096 * 2, 0.0f);
  const std::size_t got = chain.process(silence.data(), 4096, out.data(), out.size() / 2);
  for (std::size_t i = 0; i < got * 2; ++i) ASSERT_EQ(out[i], 0.0f) << i;
}

TEST(ChainConcurrency, ParametersChangedWhileProcessingNeverBreakABuffer) {
  Chain chain;
  floatChain(chain);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    int n = 0;
    while (!stop) {
      for (int s = 0; s < kEqSliderCount; ++s)
        chain.params().set(ParamId::EqBands, (n * 37 + s * 11) % 201 - 100, s);
      chain.params().set(ParamId::EqEnabled, n % 3 != 0);
      chain.params().set(ParamId::Tonality, 500 + n % 1000);
      chain.params().set(ParamId::TonalityEnabled, n % 2);
      chain.params().set(ParamId::Environment, n % 30);
      chain.params().set(ParamId::EnvironmentEnabled, n % 5 != 0);
      chain.params().set(ParamId::EchoLeft, n % 1000);
      chain.params().set(ParamId::EchoEnabled, 1);
      // Speed sweeps from 200 to 1999.
      chain.params().set(ParamId::Speed, 200 + (n * 97) % 1800);
      ++n;
    }
  });
  const auto in = sine(kRate, 2, 1024, 440, 0.5);
  std::vector<float> out(Chain::maxOutputFrames(1024) * 2);
  // 300 buffers are processed while the writer runs. Each result must fit the capacity and contain
  // only finite samples. A reset every 50th buffer also races the writer.
  for (int i = 0; i < 300; ++i) {
    const std::size_t got = chain.process(in.data(), 1024, out.data(), out.size() / 2);
    ASSERT_LE(got, out.size() / 2);
    for (std::size_t k = 0; k < got * 2; ++k) ASSERT_TRUE(std::isfinite(out[k]));
    if (i % 50 == 0) chain.reset();
  }
  // The writer holds chain by reference, so it is stopped and joined before chain goes out of
  // scope.
  stop = true;
  writer.join();
}

TEST(ChainTap, KeepsTheLatest40MillisecondsBeforeTheChain) {
  Chain chain;
  floatChain(chain);
  chain.params().set(ParamId::Preamp, 5000);  // the tap sees the input, not the result
  std::vector<float> in(4096 * 2);
  // A ramp of i / size makes every sample distinct, so where the tap lies in the input can be
  // checked.
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = float(i) / in.size();
  std::vector<float> out(in.size());
  chain.process(in.data(), 4096, out.data(), 4096);
  const auto tap = chain.readTap();
  // 40 ms at 48 kHz is 48000 / 25 = 1920 frames, which is 3840 stereo samples.
  ASSERT_EQ(tap.size(), std::size_t(kRate / 25) * 2);
  // The tap must equal the last 3840 input samples, unscaled by the preamp of 5000.
  EXPECT_TRUE(std::equal(tap.begin(), tap.end(), in.end() - tap.size()));
}

}  // namespace
}  // namespace kv::audio
