#pragma once
// One fuzz input through the chain: the format, up to 16 parameter writes, then PCM, with an
// optional flush and drain after it. Shared by the libFuzzer target and the seed replay test,
// so every seed in the repository runs in the ordinary test suite too.
//
// Layout: rate index, channel count, sample type, write count, then writes of three bytes (id,
// index, value fraction), then PCM; bit 0 of byte 4 resets afterwards, bit 1 drains.

#include "audio/dsp/Chain.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv::audio::test {

inline void feedChainFuzzInput(Chain& chain, const std::uint8_t* data, std::size_t size) {
  if (size < 8) return;
  const PcmFormat format{8000 + (data[0] % 8) * 11025, 1 + data[1] % kMaxChannels,
                         SampleType(data[2] % 4)};
  chain.configure(format);
  const int writes = data[3] % 16;
  std::size_t at = 4;
  for (int w = 0; w < writes && at + 3 <= size; ++w, at += 3) {
    const auto id = ParamId(data[at] % int(ParamId::Count));
    const ParamDef& def = paramDef(id);
    const double fraction = data[at + 2] / 255.0;
    chain.params().set(id, def.min + fraction * (def.max - def.min), data[at + 1] % def.count);
  }
  const std::size_t bpf = format.bytesPerFrame();
  const std::size_t frames = (size - at) / bpf;
  std::vector<std::uint8_t> out(Chain::maxOutputFrames(frames) * bpf);
  chain.process(data + at, frames, out.data(), out.size() / bpf);
  if (data[4] & 1) chain.reset();
  if (data[4] & 2) chain.drain(out.data(), out.size() / bpf);
}

}  // namespace kv::audio::test
