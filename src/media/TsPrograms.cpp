#include "media/TsPrograms.h"

#include <algorithm>
#include <map>
#include <vector>

namespace kv::media {

namespace {

constexpr std::uint8_t kSync = 0x47;
constexpr int kPacket = 188;

// Stream types that carry pictures: MPEG-1 and MPEG-2 video, MPEG-4 part 2, H.264, H.265,
// AVS, VC-1 and the DigiCipher II video of North American cable.
constexpr std::uint8_t kVideoTypes[] = {0x01, 0x02, 0x10, 0x1B, 0x24, 0x42, 0xEA, 0x80};

bool isVideoType(std::uint8_t type) {
  return std::find(std::begin(kVideoTypes), std::end(kVideoTypes), type) != std::end(kVideoTypes);
}

// The packet size and the offset of the first packet's sync byte, or none.
std::optional<std::pair<int, int>> packetLayout(std::span<const std::uint8_t> data) {
  for (int size : {188, 192}) {
    const int lead = size - kPacket;
    bool ok = data.size() >= std::size_t(size) * 4;
    for (int i = 0; ok && i < 4; ++i) ok = data[std::size_t(i) * size + lead] == kSync;
    if (ok) return std::pair{size, lead};
  }
  return std::nullopt;
}

// A section being gathered from the packets of one PID.
struct Section {
  std::vector<std::uint8_t> bytes;
  bool started = false;
};

// Adds one packet's payload to `section`; true when a whole section is there.
bool gather(Section& section, std::span<const std::uint8_t> packet) {
  const bool unitStart = (packet[1] & 0x40) != 0;
  const int adaptation = (packet[3] >> 4) & 0x3;
  std::size_t at = 4;
  if (adaptation == 0 || adaptation == 2) return false;  // no payload
  if (adaptation == 3) at += 1 + std::size_t(packet[4]);
  if (at >= packet.size()) return false;
  if (unitStart) {
    const std::size_t pointer = packet[at];
    at += 1 + pointer;
    if (at >= packet.size()) return false;
    section.bytes.assign(packet.begin() + std::ptrdiff_t(at), packet.end());
    section.started = true;
  } else if (section.started) {
    section.bytes.insert(section.bytes.end(), packet.begin() + std::ptrdiff_t(at), packet.end());
  } else {
    return false;
  }
  if (section.bytes.size() < 3) return false;
  const std::size_t length = ((section.bytes[1] & 0x0F) << 8) | section.bytes[2];
  if (section.bytes.size() < 3 + length) return false;
  section.bytes.resize(3 + length);
  section.started = false;
  return true;
}

}  // namespace

std::optional<int> firstVideoProgram(std::span<const std::uint8_t> data) {
  const auto layout = packetLayout(data);
  if (!layout) return std::nullopt;
  const auto [size, lead] = *layout;
  std::vector<std::pair<int, int>> programs;  // (number, map PID) in the table's order
  std::map<int, bool> hasVideo;               // by program number, once its map was read
  std::map<int, Section> sections;            // by PID
  bool haveAssociation = false;
  for (std::size_t at = std::size_t(lead); at + kPacket <= data.size(); at += std::size_t(size)) {
    const std::span<const std::uint8_t> packet = data.subspan(at, kPacket);
    if (packet[0] != kSync) continue;
    const int pid = ((packet[1] & 0x1F) << 8) | packet[2];
    const bool wanted = pid == 0
                            ? !haveAssociation
                            : std::any_of(programs.begin(), programs.end(), [&](const auto& p) {
                                return p.second == pid && !hasVideo.count(p.first);
                              });
    if (!wanted) continue;
    Section& section = sections[pid];
    if (!gather(section, packet)) continue;
    const std::vector<std::uint8_t>& s = section.bytes;
    if (s.size() < 12) continue;
    const std::size_t end = s.size() - 4;  // the CRC
    if (pid == 0 && s[0] == 0x00) {
      for (std::size_t i = 8; i + 4 <= end; i += 4) {
        const int number = (s[i] << 8) | s[i + 1];
        const int mapPid = ((s[i + 2] & 0x1F) << 8) | s[i + 3];
        if (number != 0) programs.emplace_back(number, mapPid);  // 0: the network table
      }
      haveAssociation = !programs.empty();
      continue;
    }
    if (s[0] != 0x02) continue;
    const int number = (s[3] << 8) | s[4];
    std::size_t i = 12 + (((s[10] & 0x0F) << 8) | s[11]);
    bool video = false;
    while (i + 5 <= end) {
      video = video || isVideoType(s[i]);
      i += 5 + (((s[i + 3] & 0x0F) << 8) | s[i + 4]);
    }
    hasVideo[number] = video;
    // Done once every program before the first with video is known.
    for (const auto& [programNumber, mapPid] : programs) {
      const auto found = hasVideo.find(programNumber);
      if (found == hasVideo.end()) break;
      if (found->second) return programNumber;
    }
    if (hasVideo.size() >= programs.size() && haveAssociation) {
      bool allKnown = std::all_of(programs.begin(), programs.end(),
                                  [&](const auto& p) { return hasVideo.count(p.first) > 0; });
      if (allKnown) return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace kv::media
