// Empty blocks through the chain, and the fuzz target's seeds replayed in the ordinary suite.

#include "ChainFuzzInput.h"
#include "Signal.h"
#include "audio/dsp/Chain.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kv::audio {
namespace {

constexpr int kRate = 48000;

// Every stage that holds history on: an empty block in between must change nothing.
void everyStageOn(Chain& chain) {
  ParamStore& p = chain.params();
  p.set(ParamId::SpaceEnabled, 1);
  p.set(ParamId::EqEnabled, 1);
  p.set(ParamId::EqBands, 40, 2);
  p.set(ParamId::Speed, 1250);
  p.set(ParamId::TonalityEnabled, 1);
  p.set(ParamId::Tonality, 1200);
  p.set(ParamId::EchoEnabled, 1);
  p.set(ParamId::EchoLeft, 30);
  p.set(ParamId::EchoRight, 40);
  p.set(ParamId::BandpassEnabled, 1);
  p.set(ParamId::EnvironmentEnabled, 1);
  p.set(ParamId::Environment, 25);
}

TEST(ChainEmptyBlock, IsANoOpInEveryFormatWithEveryStageOn) {
  for (SampleType type : {SampleType::S16, SampleType::S24, SampleType::S32, SampleType::F32}) {
    SCOPED_TRACE(int(type));
    const PcmFormat format{kRate, 2, type};
    Chain plain, interrupted;
    for (Chain* c : {&plain, &interrupted}) {
      ASSERT_TRUE(c->configure(format));
      everyStageOn(*c);
    }
    const auto tone = test::sine(kRate, 2, 4096, 1000, 0.4);
    std::vector<std::uint8_t> pcm(4096 * format.bytesPerFrame());
    fromFloat(tone.data(), type, pcm.data(), tone.size());
    const std::size_t cap = Chain::maxOutputFrames(4096);
    std::vector<std::uint8_t> a(cap * format.bytesPerFrame()), b(a.size());
    std::vector<std::uint8_t> a2(a.size()), b2(a.size());

    const std::size_t na = plain.process(pcm.data(), 4096, a.data(), cap);
    const std::size_t nb = interrupted.process(pcm.data(), 4096, b.data(), cap);
    const auto tapBefore = interrupted.readTap();
    // Empty blocks, with and without buffers behind them.
    EXPECT_EQ(interrupted.process(nullptr, 0, nullptr, 0), 0u);
    EXPECT_EQ(interrupted.process(pcm.data(), 0, b2.data(), cap), 0u);
    EXPECT_EQ(interrupted.process(pcm.data(), 4096, b2.data(), 0), 0u);
    EXPECT_EQ(interrupted.drain(nullptr, 0), 0u);
    EXPECT_EQ(interrupted.readTap(), tapBefore) << "the tap keeps its audio";
    // The next block comes out exactly as without the empty ones.
    const std::size_t na2 = plain.process(pcm.data(), 4096, a2.data(), cap);
    const std::size_t nb2 = interrupted.process(pcm.data(), 4096, b2.data(), cap);
    ASSERT_EQ(na, nb);
    ASSERT_EQ(na2, nb2);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a2, b2) << "an empty block disturbed a stage's history";
  }
}

TEST(ChainFuzzSeeds, EverySeedRunsThroughTheChain) {
  const QDir dir(QStringLiteral(KV_AUDIO_SEED_DIR));
  const QStringList seeds = dir.entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(seeds.isEmpty()) << KV_AUDIO_SEED_DIR;
  Chain chain;  // one chain for all, as the fuzz target keeps one
  for (const QString& name : seeds) {
    SCOPED_TRACE(name.toStdString());
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    test::feedChainFuzzInput(chain, reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             std::size_t(bytes.size()));
  }
}

}  // namespace
}  // namespace kv::audio
