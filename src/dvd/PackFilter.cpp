#include "PackFilter.h"

namespace kv::dvd {
namespace {

constexpr std::uint8_t kPrivateStream1 = 0xBD;
constexpr std::uint8_t kPadding = 0xBE;

// Sub-stream ranges of private stream 1: first id, count, kind.
enum class Kind { Audio, Subpicture };
struct SubRange {
  std::uint8_t first;
  std::uint8_t count;
  Kind kind;
};
constexpr SubRange kSubRanges[] = {
    {0x20, 32, Kind::Subpicture}, {0x80, 8, Kind::Audio},  // AC-3
    {0x88, 8, Kind::Audio},                                // DTS
    {0x90, 8, Kind::Audio},                                // SDDS
    {0xA0, 8, Kind::Audio},                                // LPCM
};

bool startCode(std::span<const std::uint8_t> d, std::size_t at) {
  return at + 4 <= d.size() && d[at] == 0 && d[at + 1] == 0 && d[at + 2] == 1;
}

}  // namespace

PackSummary filterPack(std::span<std::uint8_t> d, const StreamChoice& choice) {
  PackSummary sum;
  if (!startCode(d, 0) || d[3] != 0xBA || d.size() < 14) return sum;
  std::size_t pos;
  if ((d[4] & 0xC0) == 0x40)
    pos = 14 + (d[13] & 0x07);  // MPEG-2 pack header and its stuffing
  else if ((d[4] & 0xF0) == 0x20)
    pos = 12;  // MPEG-1
  else
    return sum;
  sum.valid = true;

  while (pos + 6 <= d.size() && startCode(d, pos)) {
    const std::uint8_t id = d[pos + 3];
    const std::size_t end = pos + 6 + (std::size_t(d[pos + 4]) << 8 | d[pos + 5]);
    if (end > d.size()) break;
    auto keepAs = [&](bool keep, std::size_t idAt, std::uint8_t newId, int& counter) {
      if (keep) {
        d[idAt] = newId;
        ++counter;
      } else {
        d[pos + 3] = kPadding;
        ++sum.dropped;
      }
    };
    if (id >= 0xE0 && id <= 0xEF) {
      ++sum.video;
    } else if (id >= 0xC0 && id <= 0xDF) {
      keepAs((id & 0x1F) == choice.audioPhysical, pos + 3, 0xC0, sum.audio);
    } else if (id == kPrivateStream1 && pos + 9 <= end) {
      const std::size_t subAt = pos + 9 + d[pos + 8];
      if (subAt < end) {
        const std::uint8_t sub = d[subAt];
        for (const SubRange& r : kSubRanges) {
          if (sub < r.first || sub >= r.first + r.count) continue;
          const int physical = sub - r.first;
          if (r.kind == Kind::Audio)
            keepAs(physical == choice.audioPhysical, subAt, r.first, sum.audio);
          else
            keepAs(physical == choice.subpicturePhysical, subAt, r.first, sum.subpicture);
          break;
        }
      }
    }
    pos = end;
  }
  return sum;
}

}  // namespace kv::dvd
