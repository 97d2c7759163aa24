#pragma once
// The interleaved PCM layouts the chain accepts and their conversion to the float work block.

#include <cstddef>
#include <cstdint>

namespace kv::audio {

enum class SampleType { S16, S24, S32, F32 };  // little-endian; S24 is packed in 3 bytes

struct PcmFormat {
  int rate = 48000;
  int channels = 2;
  SampleType type = SampleType::F32;

  int bytesPerSample() const;
  int bytesPerFrame() const { return bytesPerSample() * channels; }
  bool valid() const;
};

// Converts `samples` interleaved samples to float (-1..1; non-finite floats become 0) and back. The
// way back rounds to nearest and clips integer types to their range; float passes unclipped.
void toFloat(const void* in, SampleType type, float* out, std::size_t samples);
void fromFloat(const float* in, SampleType type, void* out, std::size_t samples);

}  // namespace kv::audio
