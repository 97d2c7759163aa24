// Navigator information: counts, times, stream attributes, identifiers.

#include "NavigatorCore.h"

#include "../TimeMath.h"

#include <dvdnav/dvdnav.h>

#include <algorithm>
#include <cstdlib>

namespace kv::dvd {
namespace {

// Unpacks two lowercase ASCII letters stored high byte first, so 0x656E gives "en". Zero, 0xFFFF
// and any byte outside 'a'..'z' give an empty string, which callers pass on as "no language".
std::string languageOf(std::uint16_t code) {
  if (code == 0 || code == 0xFFFF) return {};
  const char a = static_cast<char>(code >> 8), b = static_cast<char>(code & 0xFF);
  if (a < 'a' || a > 'z' || b < 'a' || b > 'z') return {};
  return std::string{a, b};
}

// libdvdread's audio_format field to the navigator's DVD_AUDIO_FORMAT.
AudioFormat formatOf(const audio_attr_t& a) {
  // Values 1 and 5 and anything above 7 fall to Other. For the two MPEG formats a quantization of
  // 3 selects the DRC variant.
  switch (a.audio_format) {
    case 0: return AudioFormat::AC3;
    case 2: return a.quantization == 3 ? AudioFormat::MPEG1_DRC : AudioFormat::MPEG1;  // 3: DRC
    case 3: return a.quantization == 3 ? AudioFormat::MPEG2_DRC : AudioFormat::MPEG2;
    case 4: return AudioFormat::LPCM;
    case 6: return AudioFormat::DTS;
    case 7: return AudioFormat::SDDS;
    default: return AudioFormat::Other;
  }
}

}  // namespace

int NavigatorCore::titleCount() {
  std::lock_guard lock(m_);
  std::int32_t titles = 0;
  // Gives 0 both with no disc and when libdvdnav fails, so callers cannot tell a failure from an
  // empty disc.
  if (!nav_ || dvdnav_get_number_of_titles(nav_, &titles) != DVDNAV_STATUS_OK) return 0;
  return titles;
}

int NavigatorCore::chapterCount(int title) {
  std::lock_guard lock(m_);
  std::int32_t titles = 0, parts = 0;
  // Titles are 1-based and are checked against the disc's count before asking libdvdnav for parts.
  // Any failure yields 0 chapters.
  if (!nav_ || dvdnav_get_number_of_titles(nav_, &titles) != DVDNAV_STATUS_OK || title < 1 ||
      title > titles || dvdnav_get_number_of_parts(nav_, title, &parts) != DVDNAV_STATUS_OK)
    return 0;
  return parts;
}

bool NavigatorCore::totalTitleTime(TimeCode* time) {
  std::lock_guard lock(m_);
  // A title of 0 means playback is outside a title, such as in a menu, so there is no length to
  // report.
  const int title = currentTitleLocked();
  if (title == 0) return false;
  const auto [chapters, duration] = describeTitleLocked(title);
  // The length comes from the per-disc cache and is converted with the current frame rate.
  if (chapters == 0) return false;
  *time = timeCodeFromTicks(duration, framesPerSecondLocked());
  return true;
}

Location NavigatorCore::location() {
  std::lock_guard lock(m_);
  Location l;
  l.domain = domainLocked();
  l.title = currentTitleLocked(&l.chapter);
  // The time is filled in only in the Title domain. A negative time from libdvdnav is clamped to
  // 0.
  if (l.domain == Domain::Title)
    l.timeTicks = std::max<std::int64_t>(0, dvdnav_get_current_time(nav_));
  return l;
}

double NavigatorCore::rate() {
  std::lock_guard lock(m_);
  return rate_;
}

StreamState NavigatorCore::audioState() {
  std::lock_guard lock(m_);
  if (!nav_) return {};
  return {logicalAudioCountLocked(), effectiveAudioLocked(), false};
}

StreamState NavigatorCore::subpictureState() {
  std::lock_guard lock(m_);
  if (!nav_) return {};
  // The third value is true when subpictures are hidden; for audio it is always false.
  return {logicalSubpictureCountLocked(), effectiveSubpictureLocked(), !subpictureShownLocked()};
}

StreamState NavigatorCore::angleState() {
  std::lock_guard lock(m_);
  std::int32_t current = 0, count = 0;
  // With no disc or a failed query, the default StreamState is returned.
  if (!nav_ || dvdnav_get_angle_info(nav_, &current, &count) != DVDNAV_STATUS_OK) return {};
  return {count, current, false};
}

bool NavigatorCore::audioAttributes(int stream, AudioAttributes* out) {
  std::lock_guard lock(m_);
  if (!nav_ || stream < 0 || stream >= logicalAudioCountLocked()) return false;
  audio_attr_t attr{};
  if (dvdnav_get_audio_attr(nav_, static_cast<std::uint8_t>(stream), &attr) != DVDNAV_STATUS_OK)
    return false;
  out->language = languageOf(attr.lang_code);
  out->format = formatOf(attr);
  // A sample_frequency of 1 means 96 kHz and anything else 48 kHz. channels is stored minus one,
  // so 5 gives 6 channels.
  out->frequency = attr.sample_frequency == 1 ? 96000 : 48000;
  out->channels = attr.channels + 1;
  return true;
}

bool NavigatorCore::subpictureAttributes(int stream, SubpictureAttributes* out) {
  std::lock_guard lock(m_);
  if (!nav_ || stream < 0 || stream >= logicalSubpictureCountLocked()) return false;
  subp_attr_t attr{};
  if (dvdnav_get_spu_attr(nav_, static_cast<std::uint8_t>(stream), &attr) != DVDNAV_STATUS_OK)
    return false;
  out->language = languageOf(attr.lang_code);
  return true;
}

VideoAttributes NavigatorCore::videoAttributes() {
  std::lock_guard lock(m_);
  VideoAttributes v;
  if (!nav_) return v;
  // libdvdnav: 0 = 4:3, 3 = 16:9.
  if (dvdnav_get_video_aspect(nav_) == 3) {
    v.aspectX = 16;
    v.aspectY = 9;
  }
  std::uint32_t w = 0, h = 0;
  if (dvdnav_get_video_resolution(nav_, &w, &h) == DVDNAV_STATUS_OK) {
    v.width = static_cast<int>(w);
    v.height = static_cast<int>(h);
  }
  v.framesPerSecond = framesPerSecondLocked();
  return v;
}

int NavigatorCore::buttonCount() {
  std::lock_guard lock(m_);
  // Counts the buttons in the highlight info of the last nav packet. It is 0 with no disc or when
  // no packet is available.
  pci_t* pci = nav_ ? dvdnav_get_current_nav_pci(nav_) : nullptr;
  return pci ? pci->hli.hl_gi.btn_ns : 0;
}

int NavigatorCore::currentButton() {
  std::lock_guard lock(m_);
  std::int32_t button = 0;
  if (!nav_ || dvdnav_get_current_highlight(nav_, &button) != DVDNAV_STATUS_OK) return 0;
  return button;
}

std::uint64_t NavigatorCore::discId() {
  std::lock_guard lock(m_);
  // Read from the cached DiscInfo rather than from libdvdnav, so it needs no nav_ check.
  return disc_.discId;
}

}  // namespace kv::dvd
