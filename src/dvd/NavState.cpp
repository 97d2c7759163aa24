#include "NavState.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace kv::dvd {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'K', 'V', 'D', 'S'};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kSize = 36;

class Writer {
 public:
  void bytes(const void* p, std::size_t n) {
    auto b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  void uint(std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::vector<std::uint8_t> out;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> d) : data(d) {}
  std::uint64_t uint(int width) {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= std::uint64_t(data[pos + i]) << (8 * i);
    pos += width;
    return v;
  }
  std::span<const std::uint8_t> data;
  std::size_t pos = 0;
};

std::uint32_t checksum(std::span<const std::uint8_t> d) {
  return static_cast<std::uint32_t>(crc32(0L, d.data(), static_cast<uInt>(d.size())));
}

}  // namespace

std::vector<std::uint8_t> encodeNavState(const NavState& s) {
  Writer w;
  w.bytes(kMagic.data(), kMagic.size());
  w.uint(kVersion, 2);
  w.uint(static_cast<std::uint8_t>(s.domain), 1);
  w.uint(0, 1);
  w.uint(static_cast<std::uint16_t>(s.title), 2);
  w.uint(static_cast<std::uint16_t>(s.chapter), 2);
  w.uint(static_cast<std::uint64_t>(s.timeTicks), 8);
  w.uint(static_cast<std::uint8_t>(static_cast<std::int8_t>(s.audio)), 1);
  w.uint(static_cast<std::uint8_t>(static_cast<std::int8_t>(s.subpicture)), 1);
  w.uint(s.subpictureOn ? 1 : 0, 1);
  w.uint(static_cast<std::uint8_t>(s.angle), 1);
  w.uint(s.discId, 8);
  w.uint(checksum(w.out), 4);
  return w.out;
}

std::optional<NavState> decodeNavState(std::span<const std::uint8_t> blob) {
  if (blob.size() != kSize || std::memcmp(blob.data(), kMagic.data(), kMagic.size()) != 0)
    return std::nullopt;
  Reader r(blob);
  r.pos = kMagic.size();
  if (r.uint(2) != kVersion) return std::nullopt;
  NavState s;
  const auto domain = static_cast<int>(r.uint(1));
  r.uint(1);
  s.title = static_cast<int>(r.uint(2));
  s.chapter = static_cast<int>(r.uint(2));
  s.timeTicks = static_cast<std::int64_t>(r.uint(8));
  s.audio = static_cast<std::int8_t>(r.uint(1));
  s.subpicture = static_cast<std::int8_t>(r.uint(1));
  const auto on = r.uint(1);
  s.angle = static_cast<int>(r.uint(1));
  s.discId = r.uint(8);
  const auto stored = static_cast<std::uint32_t>(r.uint(4));
  if (stored != checksum(blob.first(kSize - 4))) return std::nullopt;
  if (domain < static_cast<int>(Domain::FirstPlay) || domain > static_cast<int>(Domain::Stop) ||
      on > 1 || s.timeTicks < 0 || s.audio < -1 || s.audio > 7 || s.subpicture < -1 ||
      s.subpicture > 31 || s.angle < 1 || s.angle > 9 || s.title > 99 || s.chapter > 999)
    return std::nullopt;
  s.domain = static_cast<Domain>(domain);
  s.subpictureOn = on == 1;
  return s;
}

}  // namespace kv::dvd
