// libFuzzer: random parameters and random PCM through the chain, in every format and channel
// count. Nothing may crash, hang or write outside the output buffer.

#include "audio/dsp/Chain.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv::audio;
  if (size < 8) return 0;
  static Chain chain;
  const PcmFormat format{8000 + (data[0] % 8) * 11025, 1 + data[1] % kMaxChannels,
                         SampleType(data[2] % 4)};
  chain.configure(format);
  // Up to 16 parameter writes: id, index, value fraction.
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
  return 0;
}
