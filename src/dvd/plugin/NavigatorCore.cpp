#include "NavigatorCore.h"

#include "../NavState.h"
#include "../TimeMath.h"

#include <dvdnav/dvdnav.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace kv::dvd {
namespace {

// How far a segment opens before its first VOBU (one PAL frame).
constexpr std::uint64_t kSegmentLeadNs = 40'000'000;
// Shortest step a scan makes, so short VOBUs still move the position.
constexpr std::int64_t kMinScanStepTicks = kTicksPerSecond * 2 / 5;

GstStructure* dvdEvent(const char* name) {
  return gst_structure_new("application/x-gst-dvd", "event", G_TYPE_STRING, name, nullptr);
}

}  // namespace

NavigatorCore::NavigatorCore() = default;

NavigatorCore::~NavigatorCore() { close(); }

void NavigatorCore::setJumpHooks(JumpHooks hooks) { hooks_ = std::move(hooks); }

bool NavigatorCore::open(const std::string& path, std::string* error) {
  close();
  const std::string volume = volumeFromPath(path);
  auto info = readDiscInfo(volume);
  dvdnav_t* nav = nullptr;
  if (!info || dvdnav_open(&nav, volume.c_str()) != DVDNAV_STATUS_OK) {
    if (nav) dvdnav_close(nav);
    if (error) *error = "Not a readable DVD-Video volume: " + volume;
    return false;
  }
  dvdnav_set_readahead_flag(nav, 1);
  dvdnav_set_PGC_positioning_flag(nav, 1);
  dvdnav_menu_language_select(nav, const_cast<char*>("en"));
  std::lock_guard lock(m_);
  nav_ = nav;
  path_ = volume;
  disc_ = std::move(*info);
  return true;
}

void NavigatorCore::close() {
  std::lock_guard lock(m_);
  if (nav_) dvdnav_close(nav_);
  nav_ = nullptr;
  titleDescriptions_.clear();
  for (GstEvent* e : events_) gst_event_unref(e);
  for (GstStructure* s : messages_) gst_structure_free(s);
  events_.clear();
  messages_.clear();
  lastDomain_ = Domain::None;
  lastTitle_ = lastChapter_ = -1;
  lastSecond_ = -1;
  rate_ = 1.0;
  speed_ = 1.0;
  inStill_ = false;
  needSegment_ = true;
  runningEnd_ = 0;
  eventRunningTime_ = 0;
  lastEndPtm_ = -1;
  wantLangCodes_ = true;
  regionChecked_ = regionRefused_ = false;
  userAudio_ = userSubpicture_ = userSubpictureShown_ = -1;
  lastTrackSent_ = -2;
}

void NavigatorCore::setRegion(int region) {
  std::lock_guard lock(m_);
  region_ = region;
}

bool NavigatorCore::isOpen() {
  std::lock_guard lock(m_);
  return nav_ != nullptr;
}

std::string NavigatorCore::lastError() {
  std::lock_guard lock(m_);
  return error_;
}

void NavigatorCore::takeOutgoing(std::vector<GstEvent*>* events,
                                 std::vector<GstStructure*>* messages) {
  std::lock_guard lock(m_);
  events->insert(events->end(), events_.begin(), events_.end());
  messages->insert(messages->end(), messages_.begin(), messages_.end());
  events_.clear();
  messages_.clear();
}

// Ends the still libdvdnav holds. dvdnav_still_skip would also leave a skip request behind that
// swallows the next wait and still (a menu reached later would run off its end), so the still is
// dropped the way a button without command does: an empty command for no button.
void NavigatorCore::releaseStillLocked() {
  vm_cmd_t nothing;
  std::memset(&nothing, 0, sizeof nothing);
  dvdnav_button_activate_cmd(nav_, 0, &nothing);
}

// ---------------------------------------------------------------------------------------------
// Streaming

// Declares the streams the demuxer will see (the chosen ones renumbered to 0), so its pads exist
// before the first packet and the subpicture events reach dvdspu: one audio pad per coding the
// disc uses that mpegpsdemux knows (libdvdread audio_format values), and one subpicture pad.
void NavigatorCore::queueLangCodesLocked() {
  static constexpr int kDemuxedCodings[] = {0 /* AC-3 */, 2, 3 /* MPEG */, 4 /* LPCM */,
                                            6 /* DTS */};
  GstStructure* s = dvdEvent("dvd-lang-codes");
  int n = 0;
  for (int coding : disc_.audioCodings) {
    if (std::find(std::begin(kDemuxedCodings), std::end(kDemuxedCodings), coding) ==
        std::end(kDemuxedCodings))
      continue;
    char format[24], stream[24];
    std::snprintf(format, sizeof format, "audio-%d-format", n);
    std::snprintf(stream, sizeof stream, "audio-%d-stream", n);
    gst_structure_set(s, format, G_TYPE_INT, coding, stream, G_TYPE_INT, 0, nullptr);
    ++n;
  }
  gst_structure_set(s, "subpicture-0-format", G_TYPE_INT, 0, "subpicture-0-stream", G_TYPE_INT, 0,
                    nullptr);
  events_.push_back(gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM, s));
}

NavigatorCore::Step NavigatorCore::next(std::uint8_t* block) {
  std::lock_guard lock(m_);
  for (;;) {
    if (!nav_) return {StepKind::Error, false};
    if (wantLangCodes_) {
      queueLangCodesLocked();
      wantLangCodes_ = false;
    }
    if (regionRefused_) return {StepKind::Stop, false};
    if (!regionChecked_) {
      regionChecked_ = true;
      if (!disc_.playableInRegion(region_)) {
        regionRefused_ = true;  // for good: no command plays this disc here
        postEventLocked("error",
                        gst_structure_new("x", "error", G_TYPE_INT,
                                          static_cast<int>(DvdError::InvalidDiscRegion), nullptr));
        lastDomain_ = Domain::Stop;
        postEventLocked(
            "domain-change",
            gst_structure_new("x", "domain", G_TYPE_INT, static_cast<int>(Domain::Stop), nullptr));
        // The pads exist by now; a segment lets the end reach every sink.
        GstSegment segment;
        gst_segment_init(&segment, GST_FORMAT_TIME);
        events_.push_back(gst_event_new_segment(&segment));
        return {StepKind::Stop, false};
      }
    }
    if (inStill_ && stillLength_ != 0xFF &&
        Clock::now() - stillStart_ >= std::chrono::seconds(stillLength_)) {
      releaseStillLocked();
    }
    int event = 0, len = 0;
    if (dvdnav_get_next_block(nav_, block, &event, &len) != DVDNAV_STATUS_OK) {
      error_ = dvdnav_err_to_string(nav_);
      return {StepKind::Error, false};
    }
    if (inStill_ && event != DVDNAV_STILL_FRAME && event != DVDNAV_HIGHLIGHT) {
      inStill_ = false;
      events_.push_back(gst_video_event_new_still_frame(FALSE));
    }
    switch (event) {
      case DVDNAV_BLOCK_OK: {
        if (scanSkipping_ || needSegment_) continue;  // nothing before the first NAV packet
        // Audio keeps flowing during a scan (the sinks need it to preroll after each jump);
        // the graph turns it into silence unless audio during scan is on.
        filterPack({block, kPackSize}, choiceLocked());
        Step step{StepKind::Data, discont_};
        discont_ = false;
        return step;
      }
      case DVDNAV_NAV_PACKET: {
        bool skip = false;
        handleNavPacketLocked(&skip);
        scanSkipping_ = skip;
        continue;
      }
      case DVDNAV_STILL_FRAME: {
        const auto* still = reinterpret_cast<dvdnav_still_event_t*>(block);
        if (!inStill_) {
          inStill_ = true;
          stillLength_ = still->length;
          stillStart_ = Clock::now();
          events_.push_back(gst_video_event_new_still_frame(TRUE));
          queueHighlightLocked();
        }
        if (stillLength_ == 0) releaseStillLocked();
        return {StepKind::Still, false};
      }
      case DVDNAV_WAIT: dvdnav_wait_skip(nav_); continue;
      case DVDNAV_SPU_CLUT_CHANGE: {
        GstStructure* s = dvdEvent("dvd-spu-clut-change");
        const auto* clut = reinterpret_cast<const std::uint32_t*>(block);
        for (int i = 0; i < 16; ++i) {
          char name[8];
          std::snprintf(name, sizeof name, "clut%02d", i);
          gst_structure_set(s, name, G_TYPE_INT, static_cast<int>(clut[i]), nullptr);
        }
        queueDvdEvent(s);
        continue;
      }
      case DVDNAV_SPU_STREAM_CHANGE: {
        const auto* spu = reinterpret_cast<dvdnav_spu_stream_change_event_t*>(block);
        discSubpictureEvent_ = spu->physical_wide;
        queueSubpictureTrackLocked();
        continue;
      }
      case DVDNAV_AUDIO_STREAM_CHANGE: {
        const auto* audio = reinterpret_cast<dvdnav_audio_stream_change_event_t*>(block);
        discAudioPhysical_ = audio->physical;
        continue;
      }
      case DVDNAV_HIGHLIGHT: queueHighlightLocked(); continue;
      case DVDNAV_VTS_CHANGE: {
        const auto* vts = reinterpret_cast<dvdnav_vts_change_event_t*>(block);
        titleSet_ = vts->new_vtsN;
        noteDomainLocked();
        continue;
      }
      case DVDNAV_CELL_CHANGE: handleCellChangeLocked(); continue;
      case DVDNAV_HOP_CHANNEL: continue;
      case DVDNAV_STOP:
        lastTitle_ = lastChapter_ = -1;  // a title played after the stop is news again
        if (lastDomain_ != Domain::Stop) {
          lastDomain_ = Domain::Stop;
          postEventLocked("domain-change",
                          gst_structure_new("x", "domain", G_TYPE_INT,
                                            static_cast<int>(Domain::Stop), nullptr));
        }
        return {StepKind::Stop, false};
      default: continue;
    }
  }
}

void NavigatorCore::handleNavPacketLocked(bool* skip) {
  *skip = false;
  pci_t* pci = dvdnav_get_current_nav_pci(nav_);
  const std::int64_t start = pci->pci_gi.vobu_s_ptm;
  const std::int64_t end = pci->pci_gi.vobu_e_ptm;
  const Domain domain = domainLocked();
  const std::int64_t titleTicks = std::max<std::int64_t>(0, dvdnav_get_current_time(nav_));

  if (pendingTimeTicks_ >= 0 && domain == Domain::Title) {
    // A restored state: its chapter is reached, now its time within the title.
    const std::int64_t target = pendingTimeTicks_;
    pendingTimeTicks_ = -1;
    if (dvdnav_time_search(nav_, static_cast<std::uint64_t>(target)) == DVDNAV_STATUS_OK) {
      *skip = true;
      return;
    }
  }
  if (rate_ != 1.0 && domain == Domain::Title) {
    if (scanEmitted_) {
      // One VOBU shown; leap |rate| VOBU lengths on from where the last leap aimed, so
      // the inaccuracy of libdvdnav's time search never stalls the scan.
      const std::int64_t step =
          static_cast<std::int64_t>(std::max(end - start, kMinScanStepTicks) * rate_);
      std::int64_t target = scanNominalTicks_ + step;
      scanEmitted_ = false;
      if (rate_ < 0 && target <= 0) {
        rate_ = 1.0;  // reached the start of the title: play on normally
        target = 0;
      }
      // A leap past the end lands on the title's last half second once; from there the
      // title plays out.
      const std::int64_t last = titleDurationTicksLocked() - kTicksPerSecond / 2;
      if (rate_ > 0 && target >= last && scanNominalTicks_ < last) target = last;
      const bool pastEnd = rate_ > 0 && scanNominalTicks_ >= last;
      if (!pastEnd &&
          dvdnav_time_search(nav_, static_cast<std::uint64_t>(target)) == DVDNAV_STATUS_OK) {
        scanNominalTicks_ = target;
        // A gap over the VOBU just shown: streams that got nothing of it (audio cut
        // off by the leap, subpictures) still advance, so every sink can preroll.
        if (lastEndPtm_ > lastStartPtm_ && lastStartPtm_ >= 0)
          events_.push_back(gst_event_new_gap(ticksToNanoseconds(lastStartPtm_),
                                              ticksToNanoseconds(lastEndPtm_ - lastStartPtm_)));
        *skip = true;
        return;
      }
    }
    scanEmitted_ = true;
    if (scanNominalTicks_ < 0) scanNominalTicks_ = titleTicks;
  }

  if (needSegment_ || start != lastEndPtm_) openSegmentLocked(start, titleTicks);
  eventRunningTime_ = runningTimeAt(segBase_, segStart_, ticksToNanoseconds(start), speed_);
  if (end > start)
    runningEnd_ = runningTimeAt(segBase_, segStart_, ticksToNanoseconds(end), speed_);
  lastStartPtm_ = start;
  lastEndPtm_ = end;

  if (domain == Domain::Title && timeEvents_) {
    const std::int64_t second = titleTicks / kTicksPerSecond;
    if (second != lastSecond_) {
      lastSecond_ = second;
      const TimeCode tc = timeCodeFromTicks(titleTicks, framesPerSecondLocked());
      GstStructure* s = gst_structure_new("x", "hours", G_TYPE_INT, tc.hours, "minutes", G_TYPE_INT,
                                          tc.minutes, "seconds", G_TYPE_INT, tc.seconds, "frames",
                                          G_TYPE_INT, tc.frames, nullptr);
      postEventLocked("current-time", s);
    }
  }
  eventRunningTime_ = runningEnd_;  // what comes next starts where this VOBU ends
}

void NavigatorCore::openSegmentLocked(std::int64_t startPtm, std::int64_t titleTicks) {
  GstSegment segment;
  gst_segment_init(&segment, GST_FORMAT_TIME);
  // The segment opens one frame early: subpictures (menu buttons above all) may carry a PTS a
  // little before the VOBU's first picture and would be clipped otherwise.
  const std::uint64_t startNs = ticksToNanoseconds(startPtm);
  const std::uint64_t lead = std::min<std::uint64_t>(startNs, kSegmentLeadNs);
  segment.rate = speed_;
  segment.start = startNs - lead;
  segment.position = segment.start;
  segment.base = needSegment_ ? 0 : runningEnd_;
  const std::uint64_t titleNs = ticksToNanoseconds(titleTicks);
  segment.time = titleNs - std::min(titleNs, lead);
  segStart_ = segment.start;
  segBase_ = segment.base;
  events_.push_back(gst_event_new_segment(&segment));
  needSegment_ = false;
  discont_ = true;
  if (lastTrackSent_ == -2) queueSubpictureTrackLocked();
}

void NavigatorCore::handleCellChangeLocked() {
  noteDomainLocked();
  if (domainLocked() != Domain::Title) {
    lastTitle_ = lastChapter_ = -1;
    return;
  }
  int chapter = 0;
  const int title = currentTitleLocked(&chapter);
  if (title != lastTitle_) {
    lastTitle_ = title;
    lastChapter_ = -1;
    lastSecond_ = -1;
    postEventLocked("title-change", gst_structure_new("x", "title", G_TYPE_INT, title, nullptr));
  }
  if (chapter != lastChapter_) {
    lastChapter_ = chapter;
    postEventLocked("chapter-start", gst_structure_new("x", "title", G_TYPE_INT, title, "chapter",
                                                       G_TYPE_INT, chapter, nullptr));
  }
  queueSubpictureTrackLocked();
}

void NavigatorCore::noteDomainLocked() {
  const Domain d = domainLocked();
  if (d == lastDomain_) return;
  lastDomain_ = d;
  postEventLocked("domain-change",
                  gst_structure_new("x", "domain", G_TYPE_INT, static_cast<int>(d), nullptr));
}

void NavigatorCore::postEventLocked(const char* type, GstStructure* extra) {
  // The running time at which the event's data will be shown: the player may hold an event
  // back until the pipeline gets there (the disc is read up to a queue's length ahead).
  GstStructure* s = gst_structure_new("kv-dvd-event", "type", G_TYPE_STRING, type, "running-time",
                                      G_TYPE_UINT64, eventRunningTime_, nullptr);
  g_autoptr(GstStructure) fields = extra;
  const int n = fields ? gst_structure_n_fields(fields) : 0;
  for (int i = 0; i < n; ++i) {
    const char* name = gst_structure_nth_field_name(fields, i);
    gst_structure_set_value(s, name, gst_structure_get_value(fields, name));
  }
  messages_.push_back(s);
}

void NavigatorCore::queueDvdEvent(GstStructure* s) {
  events_.push_back(gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM, s));
}

void NavigatorCore::queueSubpictureTrackLocked() {
  const int shown = subpictureShownLocked() ? 1 : 0;
  if (shown == lastTrackSent_) return;
  lastTrackSent_ = shown;
  GstStructure* s = dvdEvent("dvd-set-subpicture-track");
  gst_structure_set(s, "physical-id", G_TYPE_INT, 0, "forced-only", G_TYPE_BOOLEAN, !shown,
                    nullptr);
  queueDvdEvent(s);
}

// Highlights go out of band: dvdspu applies them at once, also on a still menu picture whose
// subpicture stream no longer advances.
void NavigatorCore::queueHighlightLocked() {
  std::int32_t button = 0;
  pci_t* pci = dvdnav_get_current_nav_pci(nav_);
  dvdnav_highlight_area_t area{};
  if (dvdnav_get_current_highlight(nav_, &button) == DVDNAV_STATUS_OK && button > 0 && pci &&
      pci->hli.hl_gi.hli_ss != 0 && button <= pci->hli.hl_gi.btn_ns &&
      dvdnav_get_highlight_area(pci, button, 0, &area) == DVDNAV_STATUS_OK) {
    GstStructure* s = dvdEvent("dvd-spu-highlight");
    gst_structure_set(s, "button", G_TYPE_INT, button, "palette", G_TYPE_INT,
                      static_cast<int>(area.palette), "sx", G_TYPE_INT, int(area.sx), "sy",
                      G_TYPE_INT, int(area.sy), "ex", G_TYPE_INT, int(area.ex), "ey", G_TYPE_INT,
                      int(area.ey), nullptr);
    events_.push_back(gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM_OOB, s));
  } else {
    events_.push_back(
        gst_event_new_custom(GST_EVENT_CUSTOM_DOWNSTREAM_OOB, dvdEvent("dvd-spu-reset-highlight")));
  }
}

// ---------------------------------------------------------------------------------------------
// Streams

Domain NavigatorCore::domainLocked() {
  if (!nav_) return Domain::None;
  if (dvdnav_is_domain_vts(nav_)) return Domain::Title;
  if (dvdnav_is_domain_vtsm(nav_)) return Domain::VideoTitleSetMenu;
  if (dvdnav_is_domain_vmgm(nav_)) return Domain::VideoManagerMenu;
  if (dvdnav_is_domain_fp(nav_)) return Domain::FirstPlay;
  return Domain::Stop;
}

int NavigatorCore::currentTitleLocked(int* chapter) {
  std::int32_t title = 0, part = 0;
  if (domainLocked() != Domain::Title ||
      dvdnav_current_title_info(nav_, &title, &part) != DVDNAV_STATUS_OK) {
    title = part = 0;
  }
  if (chapter) *chapter = part;
  return title;
}

int NavigatorCore::physicalAudioLocked(int logical) {
  for (int p = 0; p < kMaxAudio; ++p)
    if (dvdnav_get_audio_logical_stream(nav_, p) == logical) return p;
  return -1;
}

int NavigatorCore::physicalSubpictureLocked(int logical) {
  for (int p = 0; p < kMaxSubpicture; ++p)
    if (dvdnav_get_spu_logical_stream(nav_, p) == logical) return p;
  return -1;
}

int NavigatorCore::logicalAudioCountLocked() {
  int count = 0;
  for (int p = 0; p < kMaxAudio; ++p)
    count = std::max(count, dvdnav_get_audio_logical_stream(nav_, p) + 1);
  return count;
}

int NavigatorCore::logicalSubpictureCountLocked() {
  int count = 0;
  for (int p = 0; p < kMaxSubpicture; ++p)
    count = std::max(count, dvdnav_get_spu_logical_stream(nav_, p) + 1);
  return count;
}

int NavigatorCore::effectiveAudioLocked() {
  if (domainLocked() == Domain::Title && userAudio_ >= 0 && userAudio_ < logicalAudioCountLocked())
    return userAudio_;
  return std::max<int>(0, dvdnav_get_active_audio_stream(nav_));
}

int NavigatorCore::effectiveSubpictureLocked() {
  if (domainLocked() == Domain::Title && userSubpicture_ >= 0 &&
      userSubpicture_ < logicalSubpictureCountLocked())
    return userSubpicture_;
  const int active = dvdnav_get_active_spu_stream(nav_);
  return active >= 0 ? (active & 0x1F) : 0;
}

bool NavigatorCore::subpictureShownLocked() {
  if (domainLocked() != Domain::Title) return true;  // menus: buttons live in the subpicture
  if (userSubpictureShown_ >= 0) return userSubpictureShown_ == 1;
  return (discSubpictureEvent_ & 0x80) == 0;
}

StreamChoice NavigatorCore::choiceLocked() {
  StreamChoice c;
  if (domainLocked() == Domain::Title) {
    c.audioPhysical = physicalAudioLocked(effectiveAudioLocked());
    if (c.audioPhysical < 0) c.audioPhysical = discAudioPhysical_ & 0x07;
    c.subpicturePhysical = physicalSubpictureLocked(effectiveSubpictureLocked());
    if (c.subpicturePhysical < 0) c.subpicturePhysical = discSubpictureEvent_ & 0x1F;
  } else {
    c.audioPhysical = discAudioPhysical_ & 0x07;
    c.subpicturePhysical = discSubpictureEvent_ & 0x1F;
  }
  return c;
}

std::int64_t NavigatorCore::titleDurationTicksLocked() {
  const int title = currentTitleLocked();
  return title == 0 ? 0 : describeTitleLocked(title).second;
}

std::pair<std::uint32_t, std::int64_t> NavigatorCore::describeTitleLocked(int title) {
  if (const auto known = titleDescriptions_.find(title); known != titleDescriptions_.end())
    return known->second;
  std::uint64_t *times = nullptr, duration = 0;
  const std::uint32_t chapters = dvdnav_describe_title_chapters(nav_, title, &times, &duration);
  free(times);
  const std::pair<std::uint32_t, std::int64_t> description{chapters,
                                                           static_cast<std::int64_t>(duration)};
  titleDescriptions_.emplace(title, description);
  return description;
}

int NavigatorCore::framesPerSecondLocked() {
  std::uint32_t w = 0, h = 0;
  if (nav_ && dvdnav_get_video_resolution(nav_, &w, &h) == DVDNAV_STATUS_OK &&
      (h == 480 || h == 240))
    return 30;
  return 25;
}

}  // namespace kv::dvd
