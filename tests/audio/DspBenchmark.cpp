// The whole chain on 48 kHz audio. The "realtime" counter is seconds of audio processed per
// second of CPU: the real-time factor.

#include "audio/dsp/Chain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using kv::audio::Chain;
using kv::audio::ParamId;
using kv::audio::SampleType;

constexpr int kRate = 48000;
constexpr std::size_t kFrames = 4096;

void everyStageOn(Chain& chain) {
  auto& p = chain.params();
  p.set(ParamId::SpaceEnabled, 1);
  p.set(ParamId::PhaseInvert, 1);
  p.set(ParamId::Preamp, 12000);
  p.set(ParamId::EqEnabled, 1);
  const int rock[] = {40, 30, -30, -40, -20, 20, 40, 40, 40, 40};
  for (int s = 0; s < 10; ++s) p.set(ParamId::EqBands, rock[s], s);
  p.set(ParamId::Speed, 1250);
  p.set(ParamId::ChannelOrder, 1, 0);
  p.set(ParamId::SurroundEnabled, 1);
  p.set(ParamId::SurroundVolume, 5000);
  p.set(ParamId::BassEnabled, 1);
  p.set(ParamId::Bass, 800);
  p.set(ParamId::TrebleEnabled, 1);
  p.set(ParamId::Treble, 800);
  p.set(ParamId::TonalityEnabled, 1);
  p.set(ParamId::Tonality, 1200);
  p.set(ParamId::EchoEnabled, 1);
  p.set(ParamId::EchoLeft, 300);
  p.set(ParamId::EchoRight, 200);
  p.set(ParamId::EchoFeedback, 30);
  p.set(ParamId::BandpassEnabled, 1);
  p.set(ParamId::EnvironmentEnabled, 1);
  p.set(ParamId::Environment, 25);
}

template <typename Sample>
void runChain(benchmark::State& state, SampleType type, int channels, bool allOn) {
  Chain chain;
  chain.configure({kRate, channels, type});
  if (allOn) everyStageOn(chain);
  std::vector<Sample> in(kFrames * channels);
  for (std::size_t i = 0; i < in.size(); ++i) {
    const double v = 0.5 * std::sin(i * 0.01);
    in[i] = type == SampleType::F32 ? Sample(v) : Sample(v * 32767);
  }
  std::vector<Sample> out(Chain::maxOutputFrames(kFrames) * channels);
  for (auto _ : state) {
    benchmark::DoNotOptimize(chain.process(in.data(), kFrames, out.data(), out.size() / channels));
    benchmark::ClobberMemory();
  }
  state.counters["realtime"] =
      benchmark::Counter(double(kFrames) / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AllOnStereoFloat(benchmark::State& s) { runChain<float>(s, SampleType::F32, 2, true); }
void BM_AllOnStereo16(benchmark::State& s) { runChain<std::int16_t>(s, SampleType::S16, 2, true); }
void BM_AllOn51Float(benchmark::State& s) { runChain<float>(s, SampleType::F32, 6, true); }
void BM_AllOffStereoFloat(benchmark::State& s) { runChain<float>(s, SampleType::F32, 2, false); }
void BM_AllOffStereo16(benchmark::State& s) {
  runChain<std::int16_t>(s, SampleType::S16, 2, false);
}

BENCHMARK(BM_AllOnStereoFloat);
BENCHMARK(BM_AllOnStereo16);
BENCHMARK(BM_AllOn51Float);
BENCHMARK(BM_AllOffStereoFloat);
BENCHMARK(BM_AllOffStereo16);

}  // namespace

// The chain as the player runs it: the stored settings ("Rock", echo, the Concert Hall
// environment) applied by the effects model at start-up, replayed into a fresh chain element by
// element the way every graph's DSP element gets them.
#include "audio/model/AudioEffectsModel.h"
#include "audio/model/LiveChainTarget.h"
#include "settings/SettingKeys.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

namespace ae = kv::settings::keys::audio_effects;

// The player's output reduced to what the chain needs (no mixer, no graph to rebuild).
class NoOutput final : public kv::audio::AudioOutputControl {
 public:
  void setBalance(int) override {}
  bool applySpeakerMode(int) override { return true; }
};

void BM_StoredSettingsStereoFloat(benchmark::State& state) {
  // A settings folder of its own, so the user's settings are neither read nor written.
  static QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QDir(config.path()).absolutePath().toUtf8());
  const int rock[] = {40, 30, -30, -40, -20, 20, 40, 40, 40, 40};
  kv::settings::write(ae::EQON, true);
  kv::settings::write(ae::PresetID, 14);
  for (int k = 0; k < 10; ++k) kv::settings::write(kv::settings::keys::equaliserBand(k), rock[k]);
  kv::settings::write(ae::EchoON, true);
  kv::settings::write(ae::Left, 300);
  kv::settings::write(ae::Right, 200);
  kv::settings::write(ae::EchoFeedback, 30);
  kv::settings::write(ae::EffectON, true);
  kv::settings::write(ae::EffectID, 25);
  kv::audio::LiveChainTarget stored;
  NoOutput output;
  kv::audio::AudioEffectsModel model(stored, output, [] { return false; });
  model.applyAtStartup();
  model.loadPage();
  // Replayed into the chain the element holds, as attach() does for a new graph.
  Chain chain;
  chain.configure({kRate, 2, SampleType::F32});
  for (int i = 0; i < int(ParamId::Count); ++i)
    for (int k = 0; k < kv::audio::kParamTable[i].count; ++k)
      chain.params().set(ParamId(i), stored.get(ParamId(i), k), k);
  std::vector<float> in(kFrames * 2), out(Chain::maxOutputFrames(kFrames) * 2);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = float(0.5 * std::sin(i * 0.01));
  for (auto _ : state) {
    benchmark::DoNotOptimize(chain.process(in.data(), kFrames, out.data(), out.size() / 2));
    benchmark::ClobberMemory();
  }
  state.counters["realtime"] =
      benchmark::Counter(double(kFrames) / kRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StoredSettingsStereoFloat);

}  // namespace
