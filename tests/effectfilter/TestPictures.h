#pragma once
// Small picture helpers shared by the effect filter tests.

#include <cstdint>
#include <vector>

#include "kvefl/EffectInterfaces.h"

namespace kv::efl::test {

// A caller-owned BGRA surface ("device context"), rows top to bottom.
struct Surface {
  std::vector<std::uint8_t> bits;
  kvefl::DeviceContext dc;

  Surface(int width, int height, std::uint8_t b = 0, std::uint8_t g = 0, std::uint8_t r = 0,
          std::uint8_t a = 0)
      : bits(static_cast<std::size_t>(width) * height * 4) {
    dc = {bits.data(), width, height, width * 4};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) set(x, y, b, g, r, a);
  }
  void set(int x, int y, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a = 0) {
    std::uint8_t* p = pixel(x, y);
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = a;
  }
  std::uint8_t* pixel(int x, int y) { return bits.data() + (y * dc.width + x) * 4; }
};

// A YUY2 frame of one colour group (Y0, U, Y1, V) repeated, rows packed.
inline std::vector<std::uint8_t> solidYuy2(int width, int height, std::uint8_t y = 100,
                                           std::uint8_t u = 110, std::uint8_t v = 120) {
  std::vector<std::uint8_t> f(static_cast<std::size_t>(width) * height * 2);
  for (std::size_t i = 0; i < f.size(); i += 4) {
    f[i] = y;
    f[i + 1] = u;
    f[i + 2] = y;
    f[i + 3] = v;
  }
  return f;
}

// The blend of one frame byte with an overlay byte at weight a.
constexpr std::uint8_t blended(int f, int i, int a) {
  return static_cast<std::uint8_t>(((256 - a) * f + a * i) >> 8);
}

}  // namespace kv::efl::test
