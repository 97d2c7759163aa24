// Navigator commands: jumps (flushed around by the element), buttons, streams and saved state.

#include "NavigatorCore.h"

#include "../NavState.h"
#include "../TimeMath.h"

#include <dvdnav/dvdnav.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cmath>

namespace kv::dvd {

bool NavigatorCore::jump(const std::function<bool()>& op) {
  if (hooks_.begin) hooks_.begin();
  bool ok;
  {
    std::lock_guard lock(m_);
    // A still the old position was holding must not hold the new one (title and time jumps
    // leave libdvdnav's still in place).
    if (nav_) releaseStillLocked();
    ok = nav_ && !regionRefused_ && op();
    resetAfterJumpLocked();
  }
  if (hooks_.end) hooks_.end();
  return ok;
}

void NavigatorCore::resetAfterJumpLocked() {
  // The flush reset the running time downstream and dropped what was queued.
  needSegment_ = true;
  runningEnd_ = 0;
  lastEndPtm_ = -1;
  lastStartPtm_ = -1;
  scanEmitted_ = false;
  scanSkipping_ = false;
  lastChapter_ = -1;
  lastSecond_ = -1;
  lastTrackSent_ = -2;
  if (inStill_) {
    inStill_ = false;
    events_.push_back(gst_video_event_new_still_frame(FALSE));
  }
}

bool NavigatorCore::validTitleChapterLocked(int title, int chapter) {
  std::int32_t titles = 0, parts = 0;
  if (!nav_ || dvdnav_get_number_of_titles(nav_, &titles) != DVDNAV_STATUS_OK) return false;
  if (title < 1 || title > titles) return false;
  if (dvdnav_get_number_of_parts(nav_, title, &parts) != DVDNAV_STATUS_OK) return false;
  return chapter >= 1 && chapter <= parts;
}

bool NavigatorCore::playTitle(int title) {
  {
    std::lock_guard lock(m_);
    if (!validTitleChapterLocked(title, 1)) return false;
  }
  return jump([&] {
    rate_ = 1.0;
    return dvdnav_title_play(nav_, title) == DVDNAV_STATUS_OK;
  });
}

bool NavigatorCore::playChapterInTitle(int title, int chapter) {
  {
    std::lock_guard lock(m_);
    if (!validTitleChapterLocked(title, chapter)) return false;
  }
  return jump([&] { return dvdnav_part_play(nav_, title, chapter) == DVDNAV_STATUS_OK; });
}

bool NavigatorCore::playChapter(int chapter) {
  int title;
  {
    std::lock_guard lock(m_);
    title = currentTitleLocked();
    if (title == 0 || !validTitleChapterLocked(title, chapter)) return false;
  }
  return playChapterInTitle(title, chapter);
}

bool NavigatorCore::playPrevChapter() {
  int title, chapter;
  {
    std::lock_guard lock(m_);
    title = currentTitleLocked(&chapter);
  }
  return title > 0 && chapter > 1 && playChapterInTitle(title, chapter - 1);
}

bool NavigatorCore::playNextChapter() {
  int title, chapter;
  {
    std::lock_guard lock(m_);
    title = currentTitleLocked(&chapter);
  }
  return title > 0 && playChapterInTitle(title, chapter + 1);
}

bool NavigatorCore::playAtTime(const TimeCode& time) {
  std::int64_t ticks;
  {
    std::lock_guard lock(m_);
    const int title = currentTitleLocked();
    if (title == 0) return false;
    ticks = ticksFromTimeCode(time, framesPerSecondLocked());
    if (ticks < 0 || ticks > titleDurationTicksLocked()) return false;
  }
  return jump([&] {
    return dvdnav_time_search(nav_, static_cast<std::uint64_t>(ticks)) == DVDNAV_STATUS_OK;
  });
}

bool NavigatorCore::playForwards(double rate) {
  if (!(rate > 0) || !std::isfinite(rate)) return false;
  // Slower than normal is played at normal speed; the player slows audio itself.
  const double wanted = rate > 1.0 ? rate : 1.0;
  {
    // Already there (the player asks for normal speed after every pause): nothing to
    // flush, or the queued second of picture and sound would be skipped.
    std::lock_guard lock(m_);
    if (!nav_) return false;
    if (rate_ == wanted) return true;
  }
  return jump([&] {
    rate_ = wanted;
    scanNominalTicks_ = -1;
    return true;
  });
}

bool NavigatorCore::setSpeed(double rate, std::int64_t streamTimeNs) {
  if (!(rate > 0) || !std::isfinite(rate)) return false;
  std::int64_t ticks = -1;
  {
    std::lock_guard lock(m_);
    if (!nav_ || rate == speed_) return false;
    if (domainLocked() != Domain::Title || inStill_) {
      // Menus and stills: nothing to read again (a flush would lose the still picture);
      // the next segment, carried on from this one's running time, plays at the rate.
      speed_ = rate;
      lastEndPtm_ = -1;
      return true;
    }
    if (streamTimeNs >= 0)
      ticks = std::min<std::int64_t>(streamTimeNs / 100000 * 9, titleDurationTicksLocked());
  }
  // Flushed around like a jump, but only the speed changes: the chapter has not started again.
  if (hooks_.begin) hooks_.begin();
  {
    std::lock_guard lock(m_);
    speed_ = rate;
    const int chapter = lastChapter_;
    if (nav_ && ticks >= 0) {
      dvdnav_time_search(nav_, static_cast<std::uint64_t>(ticks));
      scanNominalTicks_ = -1;  // a scan goes on from the picture on show
    }
    resetAfterJumpLocked();
    lastChapter_ = chapter;
  }
  if (hooks_.end) hooks_.end();
  return true;
}

bool NavigatorCore::playBackwards(double rate) {
  if (!(rate > 0) || !std::isfinite(rate)) return false;
  {
    std::lock_guard lock(m_);
    if (domainLocked() != Domain::Title) return false;
  }
  return jump([&] {
    rate_ = -std::max(rate, 1.0);
    scanNominalTicks_ = -1;
    return true;
  });
}

bool NavigatorCore::hasMenuLocked(MenuId menu) {
  if (!nav_) return false;
  int set = titleSet_;
  if (domainLocked() == Domain::Title) {
    const int title = currentTitleLocked();
    if (title > 0 && title <= static_cast<int>(disc_.titleSetOfTitle.size()))
      set = disc_.titleSetOfTitle[title - 1];
  }
  return disc_.hasMenu(menu, set);
}

bool NavigatorCore::hasMenu(MenuId menu) {
  std::lock_guard lock(m_);
  return hasMenuLocked(menu);
}

bool NavigatorCore::showMenu(MenuId menu) {
  {
    std::lock_guard lock(m_);
    if (!hasMenuLocked(menu)) return false;
  }
  return jump([&] {
    rate_ = 1.0;
    return dvdnav_menu_call(nav_, static_cast<DVDMenuID_t>(menu)) == DVDNAV_STATUS_OK;
  });
}

bool NavigatorCore::resume() {
  {
    std::lock_guard lock(m_);
    const Domain d = domainLocked();
    if (d != Domain::VideoManagerMenu && d != Domain::VideoTitleSetMenu) return false;
  }
  return jump([&] { return dvdnav_menu_call(nav_, DVD_MENU_Escape) == DVDNAV_STATUS_OK; });
}

bool NavigatorCore::selectAtPosition(int x, int y) {
  std::lock_guard lock(m_);
  if (!nav_) return false;
  pci_t* pci = dvdnav_get_current_nav_pci(nav_);
  if (!pci || pci->hli.hl_gi.btn_ns == 0) return false;
  std::int32_t before = 0, after = 0;
  dvdnav_get_current_highlight(nav_, &before);
  if (dvdnav_mouse_select(nav_, pci, x, y) != DVDNAV_STATUS_OK) return false;
  // The pointer moves many times over one button: the picture is drawn again only for another.
  dvdnav_get_current_highlight(nav_, &after);
  if (after != before) queueHighlightLocked();
  return true;
}

bool NavigatorCore::activateAtPosition(int x, int y) {
  if (!selectAtPosition(x, y)) return false;  // nothing under the point: no jump, no flush
  return activateButton();
}

bool NavigatorCore::selectButton(int button) {
  std::lock_guard lock(m_);
  if (!nav_) return false;
  pci_t* pci = dvdnav_get_current_nav_pci(nav_);
  if (!pci || button < 1 || button > pci->hli.hl_gi.btn_ns) return false;
  if (dvdnav_button_select(nav_, pci, button) != DVDNAV_STATUS_OK) return false;
  queueHighlightLocked();
  return true;
}

bool NavigatorCore::selectAdjacentButton(ButtonDirection direction) {
  using Select = dvdnav_status_t (*)(dvdnav_t*, pci_t*);
  static constexpr Select kSelect[] = {dvdnav_upper_button_select, dvdnav_lower_button_select,
                                       dvdnav_left_button_select, dvdnav_right_button_select};
  std::lock_guard lock(m_);
  pci_t* pci = nav_ ? dvdnav_get_current_nav_pci(nav_) : nullptr;
  if (!pci || pci->hli.hl_gi.btn_ns == 0) return false;
  if (kSelect[static_cast<int>(direction)](nav_, pci) != DVDNAV_STATUS_OK) return false;
  queueHighlightLocked();
  return true;
}

bool NavigatorCore::activateButton() {
  {
    std::lock_guard lock(m_);
    std::int32_t button = 0;
    pci_t* pci = nav_ ? dvdnav_get_current_nav_pci(nav_) : nullptr;
    if (!pci || pci->hli.hl_gi.btn_ns == 0 ||
        dvdnav_get_current_highlight(nav_, &button) != DVDNAV_STATUS_OK || button < 1)
      return false;
  }
  return jump([&] {
    return dvdnav_button_activate(nav_, dvdnav_get_current_nav_pci(nav_)) == DVDNAV_STATUS_OK;
  });
}

bool NavigatorCore::selectAudioStream(int stream) {
  std::lock_guard lock(m_);
  if (!nav_ || stream < 0 || stream >= kMaxAudio) return false;
  if (domainLocked() == Domain::Title && stream >= logicalAudioCountLocked()) return false;
  userAudio_ = stream;
  return true;
}

bool NavigatorCore::selectSubpictureStream(int stream) {
  std::lock_guard lock(m_);
  if (!nav_ || stream < 0 || stream >= kMaxSubpicture) return false;
  if (domainLocked() == Domain::Title && stream >= logicalSubpictureCountLocked()) return false;
  userSubpicture_ = stream;
  return true;
}

bool NavigatorCore::setSubpictureState(bool on) {
  std::lock_guard lock(m_);
  if (!nav_) return false;
  userSubpictureShown_ = on ? 1 : 0;
  queueSubpictureTrackLocked();
  return true;
}

bool NavigatorCore::selectAngle(int angle) {
  {
    std::lock_guard lock(m_);
    std::int32_t current = 0, count = 0;
    if (!nav_ || dvdnav_get_angle_info(nav_, &current, &count) != DVDNAV_STATUS_OK || angle < 1 ||
        angle > count)
      return false;
    if (angle == current) return true;
  }
  std::lock_guard lock(m_);
  return dvdnav_angle_change(nav_, angle) == DVDNAV_STATUS_OK;
}

void NavigatorCore::setAudioDuringScan(bool on) {
  std::lock_guard lock(m_);
  audioDuringScan_ = on;
}

bool NavigatorCore::audioDuringScan() {
  std::lock_guard lock(m_);
  return audioDuringScan_;
}

void NavigatorCore::setTimeEvents(bool on) {
  std::lock_guard lock(m_);
  timeEvents_ = on;
}

// State for bookmarks and resume files.

std::vector<std::uint8_t> NavigatorCore::saveState() {
  std::lock_guard lock(m_);
  if (!nav_) return {};
  NavState s;
  s.domain = domainLocked();
  s.title = currentTitleLocked(&s.chapter);
  s.timeTicks =
      s.domain == Domain::Title ? std::max<std::int64_t>(0, dvdnav_get_current_time(nav_)) : 0;
  s.audio =
      userAudio_ >= 0 ? userAudio_ : (s.domain == Domain::Title ? effectiveAudioLocked() : -1);
  s.subpicture = userSubpicture_ >= 0
                     ? userSubpicture_
                     : (s.domain == Domain::Title ? effectiveSubpictureLocked() : -1);
  s.subpictureOn = subpictureShownLocked();
  std::int32_t angle = 1, angles = 0;
  if (dvdnav_get_angle_info(nav_, &angle, &angles) == DVDNAV_STATUS_OK && angle >= 1)
    s.angle = angle;
  s.discId = disc_.discId;
  return encodeNavState(s);
}

bool NavigatorCore::restoreState(const std::vector<std::uint8_t>& blob) {
  const auto state = decodeNavState(blob);
  if (!state) return false;
  {
    std::lock_guard lock(m_);
    if (!nav_ || state->discId != disc_.discId) return false;
    if (state->domain == Domain::Title && !validTitleChapterLocked(state->title, state->chapter))
      return false;
  }
  if (state->domain != Domain::Title) {
    // Menus and the stop domain have no position worth keeping: show the disc's root menu
    // or, failing that, its title menu.
    return showMenu(MenuId::Root) || showMenu(MenuId::Title);
  }
  return jump([&] {
    rate_ = 1.0;
    userAudio_ = state->audio;
    userSubpicture_ = state->subpicture;
    userSubpictureShown_ = state->subpictureOn ? 1 : 0;
    if (dvdnav_part_play(nav_, state->title, state->chapter) != DVDNAV_STATUS_OK) return false;
    // The time search needs the title's cells in place: done at its first NAV packet.
    if (state->timeTicks > 0) pendingTimeTicks_ = state->timeTicks;
    if (state->angle > 1) dvdnav_angle_change(nav_, state->angle);
    return true;
  });
}

}  // namespace kv::dvd
