// libFuzzer: random parameters and random PCM through the chain, in every format and channel
// count. Nothing may crash, hang or write outside the output buffer. Seeds:
// tests/audio/seeds/chain (run as `kv_fuzz_audio_chain corpus/ tests/audio/seeds/chain`).

#include "ChainFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kv::audio::Chain chain;
  kv::audio::test::feedChainFuzzInput(chain, data, size);
  return 0;
}
