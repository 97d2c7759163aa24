/*
 * Sizes and checks the interleaved PCM formats, and converts blocks between them and the float
 * work block. toFloat divides each integer sample by 2^15, 2^23 or 2^31, so full scale maps to -1
 * up to just under 1. fromFloat multiplies back, rounds and clips. Both functions count samples,
 * not frames.
 */
#include "audio/dsp/PcmFormat.h"

#include "audio/dsp/Params.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv::audio {

int PcmFormat::bytesPerSample() const {
  switch (type) {
    case SampleType::S16: return 2;
    case SampleType::S24: return 3;
    case SampleType::S32:
    case SampleType::F32: return 4;
  }
  return 0;
}

// The channel bound is kMaxChannels, the same limit the channel-order parameter uses for its
// entries.
bool PcmFormat::valid() const {
  return rate >= 1000 && rate <= 384000 && channels >= 1 && channels <= kMaxChannels;
}

namespace {
constexpr float kS16Scale = 32768.0f;
constexpr float kS24Scale = 8388608.0f;
constexpr double kS32Scale = 2147483648.0;

// Clamping in double before the cast keeps out-of-range products from overflowing the integer
// type.
template <typename T>
T clampRound(double v, double lo, double hi) {
  return static_cast<T>(std::lrint(std::clamp(v, lo, hi)));
}
}  // namespace

void toFloat(const void* in, SampleType type, float* out, std::size_t samples) {
  if (samples == 0) return;  // the pointers of an empty block may be null
  const auto* bytes = static_cast<const std::uint8_t*>(in);
  switch (type) {
    case SampleType::S16: {
      for (std::size_t i = 0; i < samples; ++i) {
        std::int16_t v;
        // memcpy reads the value without needing the buffer to be aligned for int16_t.
        std::memcpy(&v, bytes + 2 * i, 2);
        out[i] = v / kS16Scale;
      }
      break;
    }
    case SampleType::S24: {
      for (std::size_t i = 0; i < samples; ++i) {
        const std::uint8_t* p = bytes + 3 * i;
        // The three bytes go into bits 8..31 so the sign bit lands in bit 31, and the shift by 8
        // brings them back down with the sign carried. For example, bytes 00 00 80 give
        // 0x80000000, then -8388608, which is -1.0.
        std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                   static_cast<std::uint32_t>(p[1]) << 16 |
                                                   static_cast<std::uint32_t>(p[2]) << 24) >>
                         8;
        out[i] = v / kS24Scale;
      }
      break;
    }
    case SampleType::S32: {
      for (std::size_t i = 0; i < samples; ++i) {
        std::int32_t v;
        std::memcpy(&v, bytes + 4 * i, 4);
        // The division runs in double, which holds any 32-bit integer exactly; only the quotient
        // is narrowed to float.
        out[i] = static_cast<float>(v / kS32Scale);
      }
      break;
    }
    case SampleType::F32: {
      // A broken decoder can deliver NaN or infinity; inside a filter or reverb state it
      // would silence the stream until the next flush, so such samples become 0.
      std::memcpy(out, in, samples * sizeof(float));
      for (std::size_t i = 0; i < samples; ++i)
        if (!std::isfinite(out[i])) out[i] = 0.0f;
      break;
    }
  }
}

void fromFloat(const float* in, SampleType type, void* out, std::size_t samples) {
  if (samples == 0) return;
  auto* bytes = static_cast<std::uint8_t*>(out);
  switch (type) {
    case SampleType::S16: {
      for (std::size_t i = 0; i < samples; ++i) {
        // Positive full scale overshoots by one step: 1.0f gives 32768, which is clipped to 32767,
        // while -1.0f gives exactly -32768.
        const auto v = clampRound<std::int16_t>(in[i] * double(kS16Scale), -32768.0, 32767.0);
        std::memcpy(bytes + 2 * i, &v, 2);
      }
      break;
    }
    case SampleType::S24: {
      for (std::size_t i = 0; i < samples; ++i) {
        const auto v = clampRound<std::int32_t>(in[i] * double(kS24Scale), -8388608.0, 8388607.0);
        const auto u = static_cast<std::uint32_t>(v);
        // The low three bytes of the two's-complement value are written least significant first,
        // so -1 becomes FF FF FF.
        bytes[3 * i] = u & 0xff;
        bytes[3 * i + 1] = (u >> 8) & 0xff;
        bytes[3 * i + 2] = (u >> 16) & 0xff;
      }
      break;
    }
    case SampleType::S32: {
      for (std::size_t i = 0; i < samples; ++i) {
        const auto v = clampRound<std::int32_t>(in[i] * kS32Scale, -2147483648.0, 2147483647.0);
        std::memcpy(bytes + 4 * i, &v, 4);
      }
      break;
    }
    case SampleType::F32: std::memcpy(out, in, samples * sizeof(float)); break;
  }
}

}  // namespace kv::audio
