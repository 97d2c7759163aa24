/*
 * Implements the pixel routines. blendRow runs an AVX2 loop of 16 pixels when the CPU reports
 * AVX2, continues with an SSE2 loop of 8 pixels from where that stopped, and hands the even
 * remainder to the scalar loop. The SIMD loops compute the scalar formula in a modular 16-bit
 * form, so the split changes only speed. The conversions step over pixel pairs because YUY2 and
 * paired YUVA both hold one chroma pair per two pixels.
 */
#include "pixel/PixelOps.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kv::efl {

namespace {

constexpr int clampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// For f 100, i 200, a 128: (12800 + 25600) >> 8 = 150. At a 255 the frame still keeps weight 1, so
// f 0, i 255 gives 65025 >> 8 = 254.
inline std::uint8_t blendByte(std::uint8_t f, std::uint8_t i, unsigned a) {
  // (256 - a) * f + a * i never exceeds 65280, so it stays exact in 16 bits.
  return static_cast<std::uint8_t>(((256u - a) * f + a * i) >> 8);
}

}  // namespace

void blendRowScalar(const std::uint8_t* src, std::uint8_t* dst, int pixels) {
  // Each pair reads two overlay units and writes one Y0, U, Y1, V group: the left unit's alpha
  // weights Y0 and U, and the right unit's alpha weights Y1 and V.
  for (int k = 0; k < pixels / 2; ++k) {
    const std::uint8_t* s = src + 8 * k;
    std::uint8_t* d = dst + 4 * k;
    d[0] = blendByte(d[0], s[0], s[3]);
    d[1] = blendByte(d[1], s[1], s[3]);
    d[2] = blendByte(d[2], s[4], s[7]);
    d[3] = blendByte(d[3], s[5], s[7]);
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels per step with AVX2: byte shuffles pick (Y, C) and (A, A) straight out of the
// units. Returns the pixels done.
static __attribute__((target("avx2"))) int blendRowAvx2(const std::uint8_t* src, std::uint8_t* dst,
                                                        int pixels) {
  // Within each 128-bit lane this takes bytes 0, 1, 4, 5, 8, 9, 12, 13 (Y and C of four units)
  // into 16-bit words; the -1 entries zero the high bytes.
  const __m256i pickLuma =
      _mm256_setr_epi8(0, -1, 1, -1, 4, -1, 5, -1, 8, -1, 9, -1, 12, -1, 13, -1, 0, -1, 1, -1, 4,
                       -1, 5, -1, 8, -1, 9, -1, 12, -1, 13, -1);
  // Places each unit's alpha byte in both its Y word and its C word.
  const __m256i pickAlpha =
      _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1, 7,
                       -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
  int done = 0;
  for (; done + 16 <= pixels; done += 16) {
    const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * done));
    const __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * done + 32));
    std::uint8_t* d = dst + 2 * done;
    const __m256i f0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)));
    const __m256i f1 =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16)));
    const __m256i i0 = _mm256_shuffle_epi8(s0, pickLuma);
    const __m256i i1 = _mm256_shuffle_epi8(s1, pickLuma);
    const __m256i a0 = _mm256_shuffle_epi8(s0, pickAlpha);
    const __m256i a1 = _mm256_shuffle_epi8(s1, pickAlpha);
    const __m256i r0 =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_slli_epi16(f0, 8),
                                           _mm256_mullo_epi16(a0, _mm256_sub_epi16(i0, f0))),
                          8);
    const __m256i r1 =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_slli_epi16(f1, 8),
                                           _mm256_mullo_epi16(a1, _mm256_sub_epi16(i1, f1))),
                          8);
    // packus leaves the 64-bit pieces as r0 low, r1 low, r0 high, r1 high; the 0xD8 permute (order
    // 0, 2, 1, 3) puts them back in frame order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(r0, r1), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), packed);
  }
  return done;
}

static bool hasAvx2() {
  // The static local runs the CPU query only on the first call; later calls return the stored
  // answer.
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
#endif

void blendRow(const std::uint8_t* src, std::uint8_t* dst, int pixels) {
  int done = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (hasAvx2()) done = blendRowAvx2(src, dst, pixels);
#endif
#if defined(__SSE2__)
  // Eight pixels per step: 32 overlay bytes, 16 frame bytes. The result is computed as
  // (f << 8) + a * (i - f) modulo 2^16, which equals (256 - a) * f + a * i because the true
  // value lies in 0..65280.
  const __m128i zero = _mm_setzero_si128();
  for (; done + 8 <= pixels; done += 8) {  // SSE2 for what AVX2 left (or all of it)
    const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * done));
    const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * done + 16));
    // Per unit, 16-bit lanes Y, C, 0, A; gather (Y, C) pairs and (0, A) pairs apart.
    const __m128i u0 = _mm_shuffle_epi32(_mm_unpacklo_epi8(s0, zero), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i u1 = _mm_shuffle_epi32(_mm_unpackhi_epi8(s0, zero), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i u2 = _mm_shuffle_epi32(_mm_unpacklo_epi8(s1, zero), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i u3 = _mm_shuffle_epi32(_mm_unpackhi_epi8(s1, zero), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i iLo = _mm_unpacklo_epi64(u0, u1);
    const __m128i iHi = _mm_unpacklo_epi64(u2, u3);
    __m128i aLo = _mm_unpackhi_epi64(u0, u1);  // 16-bit lanes (0, A) per unit
    __m128i aHi = _mm_unpackhi_epi64(u2, u3);
    // Moves A to the low word of each 32-bit pair; the OR then copies it back up, so the Y and C
    // words of a unit share its alpha.
    aLo = _mm_srli_epi32(aLo, 16);
    aHi = _mm_srli_epi32(aHi, 16);
    aLo = _mm_or_si128(aLo, _mm_slli_epi32(aLo, 16));  // (A, A)
    aHi = _mm_or_si128(aHi, _mm_slli_epi32(aHi, 16));

    __m128i* d = reinterpret_cast<__m128i*>(dst + 2 * done);
    const __m128i f = _mm_loadu_si128(d);
    const __m128i fLo = _mm_unpacklo_epi8(f, zero);
    const __m128i fHi = _mm_unpackhi_epi8(f, zero);
    const __m128i rLo = _mm_srli_epi16(
        _mm_add_epi16(_mm_slli_epi16(fLo, 8), _mm_mullo_epi16(aLo, _mm_sub_epi16(iLo, fLo))), 8);
    const __m128i rHi = _mm_srli_epi16(
        _mm_add_epi16(_mm_slli_epi16(fHi, 8), _mm_mullo_epi16(aHi, _mm_sub_epi16(iHi, fHi))), 8);
    _mm_storeu_si128(d, _mm_packus_epi16(rLo, rHi));
  }
#endif
  // For 27 pixels, AVX2 does 16, SSE2 does 8 (done = 24), and the scalar loop does (27 - 24) & ~1
  // = 2, leaving the last pixel alone.
  blendRowScalar(src + 4 * done, dst + 2 * done, (pixels - done) & ~1);
}

void convertRowToPairedYuva(std::uint8_t* row, int pixels) {
  for (int p = 0; p + 1 < pixels; p += 2) {
    std::uint8_t* u = row + 4 * p;
    const int b0 = u[0], g0 = u[1], r0 = u[2], a0 = u[3];
    const int b1 = u[4], g1 = u[5], r1 = u[6];
    // Arithmetic shifts: floor division of a signed value by 32768.
    const int y0 = clampByte((19226 * g0 + 9803 * r0 + 3738 * b0) >> 15);
    // The Y weights sum to 32767, so white gives 8355585 >> 15 = 254. Each chroma's weights sum to
    // 1, so any grey gives 128, and pure red gives U = floor(-1236495 / 32768) + 128 = -38 + 128 =
    // 90.
    const int cu = clampByte(((14385 * b0 - 9535 * g0 - 4849 * r0) >> 15) + 128);
    const int y1 = clampByte((19226 * g1 + 9803 * r1 + 3738 * b1) >> 15);
    const int cv = clampByte(((14385 * r1 - 12058 * g1 - 2326 * b1) >> 15) + 128);
    // GDI leaves alpha at 0: such pixels count as opaque. The right pixel's alpha is ignored.
    const auto a = static_cast<std::uint8_t>(a0 != 0 ? a0 : 255);
    u[0] = static_cast<std::uint8_t>(y0);
    u[1] = static_cast<std::uint8_t>(cu);
    u[2] = 0;
    u[3] = a;
    u[4] = static_cast<std::uint8_t>(y1);
    u[5] = static_cast<std::uint8_t>(cv);
    u[6] = 0;
    u[7] = a;
  }
}

void setRowAlpha(std::uint8_t* row, int units, std::uint8_t alpha) {
  for (int u = 0; u < units; ++u) row[4 * u + 3] = alpha;
}

std::uint8_t maskAlpha(std::uint8_t m, int scale) {
  // Negative scales give 0, and products past 255, such as m 255 at scale 510, clamp to 255.
  const double k = static_cast<double>(scale) * 0.00392156862745098;
  const double v = std::trunc(static_cast<double>(m) * k);
  return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

void convertYuy2RowToRgb(const std::uint8_t* src, std::uint8_t* dst, int pixels) {
  for (int p = 0; p + 1 < pixels; p += 2) {
    const std::uint8_t* g = src + 2 * p;
    // Both pixels share d (U, byte 1) and e (V, byte 3). Y 235 with neutral chroma gives (298 *
    // 219 + 128) >> 8 = 255 in every channel, and Y 16 gives 0.
    const int d = g[1] - 128;
    const int e = g[3] - 128;
    const int ys[2] = {g[0], g[2]};
    for (int k = 0; k < 2; ++k) {
      const int c = ys[k] - 16;
      std::uint8_t* o = dst + 4 * (p + k);
      o[0] = static_cast<std::uint8_t>(clampByte((298 * c + 516 * d + 128) >> 8));
      o[1] = static_cast<std::uint8_t>(clampByte((298 * c - 100 * d - 208 * e + 128) >> 8));
      o[2] = static_cast<std::uint8_t>(clampByte((298 * c + 409 * e + 128) >> 8));
      o[3] = 0;
    }
  }
}

}  // namespace kv::efl
