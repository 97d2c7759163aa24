#include "pixel/ColourBalance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kv::efl {

namespace {
constexpr int kShift = 10;
constexpr double kOne = 1 << kShift;
constexpr std::int32_t kHalf = 1 << (kShift - 1);

std::int32_t fixed(double v) { return static_cast<std::int32_t>(std::lround(v * kOne)); }

inline std::uint8_t clampByte(std::int32_t v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}
}  // namespace

bool ColourBalance::isNeutral() const {
  return brightness == 0 && contrast == 1 && saturation == 1 && hue == 0;
}

ColourBalancePixels::ColourBalancePixels(const ColourBalance& b)
    : yScale_(fixed(b.contrast)),
      yOffset_(fixed(16 - 16 * b.contrast + b.brightness * 255) + kHalf),
      uvCos_(fixed(b.saturation * std::cos(std::numbers::pi * b.hue))),
      uvSin_(fixed(b.saturation * std::sin(std::numbers::pi * b.hue))) {}

void ColourBalancePixels::applyToYuy2Row(std::uint8_t* row, int pixels) const {
  const std::int32_t ys = yScale_, yo = yOffset_, c = uvCos_, s = uvSin_;
  constexpr std::int32_t uvOffset = (128 << kShift) + kHalf;
  int i = 0;
#if defined(__SSE2__)
  // Eight pixels a step. Words Y0 U0 Y1 V0 ...: a multiply-add of each word pair gives Y by
  // its scale (U weighted 0); U and V gathered into (U, V) pairs give U' and V' the same way.
  const __m128i zero = _mm_setzero_si128();
  const __m128i yScale = _mm_set1_epi32(ys & 0xffff);
  const __m128i yOffset = _mm_set1_epi32(yo);
  const __m128i centre = _mm_set1_epi32(128 << 16);  // words 0, 128, ...: U and V about 0
  const __m128i uvScale =
      _mm_setr_epi16(std::int16_t(c), std::int16_t(s), std::int16_t(-s), std::int16_t(c),
                     std::int16_t(c), std::int16_t(s), std::int16_t(-s), std::int16_t(c));
  const __m128i uvAdd = _mm_set1_epi32(uvOffset);
  auto half = [&](__m128i words, __m128i& y, __m128i& uv) {
    y = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(words, yScale), yOffset), kShift);
    const __m128i centred = _mm_sub_epi16(words, centre);
    const __m128i pairs = _mm_shufflehi_epi16(_mm_shufflelo_epi16(centred, _MM_SHUFFLE(3, 1, 3, 1)),
                                              _MM_SHUFFLE(3, 1, 3, 1));
    uv = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, uvScale), uvAdd), kShift);
  };
  for (; i + 8 <= pixels; i += 8) {
    auto* p = reinterpret_cast<__m128i*>(row + 2 * i);
    const __m128i in = _mm_loadu_si128(p);
    __m128i y0, uv0, y1, uv1;
    half(_mm_unpacklo_epi8(in, zero), y0, uv0);
    half(_mm_unpackhi_epi8(in, zero), y1, uv1);
    const __m128i y = _mm_packs_epi32(y0, y1);     // Y0 .. Y7
    const __m128i uv = _mm_packs_epi32(uv0, uv1);  // U0 V0 .. U3 V3
    _mm_storeu_si128(p, _mm_packus_epi16(_mm_unpacklo_epi16(y, uv), _mm_unpackhi_epi16(y, uv)));
  }
#endif
  // Y0 U Y1 V a pair.
  for (; i + 1 < pixels; i += 2) {
    std::uint8_t* p = row + 2 * i;
    const std::int32_t u = p[1] - 128, v = p[3] - 128;
    p[0] = clampByte((ys * p[0] + yo) >> kShift);
    p[2] = clampByte((ys * p[2] + yo) >> kShift);
    p[1] = clampByte((c * u + s * v + uvOffset) >> kShift);
    p[3] = clampByte((c * v - s * u + uvOffset) >> kShift);
  }
}

}  // namespace kv::efl
