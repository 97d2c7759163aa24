#pragma once
// libdvdnav behind the INavigator interface, for the kvdvdsrc element. The element's streaming
// thread calls next() for each 2048-byte block; commands arrive from other threads. One mutex
// guards libdvdnav (which is not thread-safe) and all state below.

#include "../DiscInfo.h"
#include "../Navigator.h"
#include "../PackFilter.h"

#include <gst/gst.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct dvdnav_s;

namespace kv::dvd {

class NavigatorCore final : public INavigator {
 public:
  // A jump discards what is queued downstream: the element flushes around it and holds its
  // streaming thread out of next() meanwhile.
  struct JumpHooks {
    std::function<void()> begin;
    std::function<void()> end;
  };

  enum class StepKind { Data, Still, Stop, Error };
  struct Step {
    StepKind kind = StepKind::Error;
    bool discont = false;
  };

  NavigatorCore();
  ~NavigatorCore() override;

  void setJumpHooks(JumpHooks hooks);
  bool open(const std::string& path, std::string* error);
  // The player's region (1..8), 0 for none; a disc not meant for it is refused at the start.
  void setRegion(int region);
  void close();
  bool isOpen();

  // Playback speed (a flushing rate seek from downstream): every segment carries the rate, so
  // the sinks play the picture at that speed and the DSP resamples the sound like a tape.
  // Inside a title the disc is read again from `streamTimeNs` (the position on show, -1 for
  // where the reading is), since the flush drops what was queued; elsewhere the rate takes
  // effect with the next segment. False when the rate is not a speed or already in force
  // (positions are the navigator's business, not a seek's).
  bool setSpeed(double rate, std::int64_t streamTimeNs);

  // Streaming thread. Fills block for Data steps.
  Step next(std::uint8_t* block);
  // Events for downstream (in order) and bus messages produced by the last next() or command.
  void takeOutgoing(std::vector<GstEvent*>* events, std::vector<GstStructure*>* messages);
  std::string lastError();

  // INavigator
  bool playTitle(int title) override;
  bool playChapterInTitle(int title, int chapter) override;
  bool playChapter(int chapter) override;
  bool playPrevChapter() override;
  bool playNextChapter() override;
  bool playAtTime(const TimeCode& time) override;
  bool playForwards(double rate) override;
  bool playBackwards(double rate) override;
  bool showMenu(MenuId menu) override;
  bool hasMenu(MenuId menu) override;
  bool resume() override;
  bool selectAtPosition(int x, int y) override;
  bool activateAtPosition(int x, int y) override;
  bool selectButton(int button) override;
  bool selectAdjacentButton(ButtonDirection direction) override;
  bool activateButton() override;
  bool selectAudioStream(int stream) override;
  bool selectSubpictureStream(int stream) override;
  bool setSubpictureState(bool on) override;
  bool selectAngle(int angle) override;
  void setAudioDuringScan(bool on) override;
  bool audioDuringScan() override;
  void setTimeEvents(bool on) override;
  int titleCount() override;
  int chapterCount(int title) override;
  bool totalTitleTime(TimeCode* time) override;
  Location location() override;
  double rate() override;
  StreamState audioState() override;
  StreamState subpictureState() override;
  StreamState angleState() override;
  bool audioAttributes(int stream, AudioAttributes* out) override;
  bool subpictureAttributes(int stream, SubpictureAttributes* out) override;
  VideoAttributes videoAttributes() override;
  int buttonCount() override;
  int currentButton() override;
  std::uint64_t discId() override;
  std::vector<std::uint8_t> saveState() override;
  bool restoreState(const std::vector<std::uint8_t>& blob) override;

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMaxAudio = 8;
  static constexpr int kMaxSubpicture = 32;

  bool jump(const std::function<bool()>& op);
  void openSegmentLocked(std::int64_t startPtm, std::int64_t titleTicks);
  void resetAfterJumpLocked();
  Domain domainLocked();
  bool hasMenuLocked(MenuId menu);
  int currentTitleLocked(int* chapter = nullptr);
  int currentTitleSetLocked();
  int physicalAudioLocked(int logical);
  int physicalSubpictureLocked(int logical);
  int logicalAudioCountLocked();
  int logicalSubpictureCountLocked();
  int effectiveAudioLocked();
  int effectiveSubpictureLocked();
  bool subpictureShownLocked();
  StreamChoice choiceLocked();
  void handleNavPacketLocked(bool* skip);
  void handleCellChangeLocked();
  void noteDomainLocked();
  void queueLangCodesLocked();
  void releaseStillLocked();
  void queueSubpictureTrackLocked();
  void queueHighlightLocked();
  void queueDvdEvent(GstStructure* s);
  void postEventLocked(const char* type, GstStructure* extra = nullptr);
  bool validTitleChapterLocked(int title, int chapter);
  int framesPerSecondLocked();
  std::int64_t titleDurationTicksLocked();
  // A title's chapters and length in ticks (0, 0: none), read from its IFO file once per disc:
  // the player asks at every sample of the position.
  std::pair<std::uint32_t, std::int64_t> describeTitleLocked(int title);

  std::mutex m_;
  dvdnav_s* nav_ = nullptr;
  std::map<int, std::pair<std::uint32_t, std::int64_t>> titleDescriptions_;  // of nav_'s disc
  std::string path_;
  DiscInfo disc_;
  JumpHooks hooks_;
  std::string error_;

  std::vector<GstEvent*> events_;
  std::vector<GstStructure*> messages_;

  // Stream choice: the user's logical streams (-1 follows the disc) and the disc's physical ones.
  int userAudio_ = -1;
  int userSubpicture_ = -1;
  int userSubpictureShown_ = -1;  // -1 follows the disc, 0 off, 1 on
  int discAudioPhysical_ = 0;
  int discSubpictureEvent_ = 0x80;  // libdvdnav's physical id; bit 7 = hidden
  int titleSet_ = 0;
  bool trackEventSent_ = false;
  int lastTrackSent_ = -2;

  // Events already reported.
  Domain lastDomain_ = Domain::None;
  int lastTitle_ = -1;
  int lastChapter_ = -1;
  std::int64_t lastSecond_ = -1;
  bool timeEvents_ = true;

  // Scan.
  double rate_ = 1.0;
  bool audioDuringScan_ = false;
  bool scanEmitted_ = false;
  std::int64_t scanNominalTicks_ = -1;  // where the scan has got to, -1 before its first VOBU
  bool scanSkipping_ = false;
  std::int64_t pendingTimeTicks_ = -1;

  // Still frames.
  bool inStill_ = false;
  int stillLength_ = 0;
  Clock::time_point stillStart_;

  // Output timeline: segment per PTS discontinuity, running time carried across; every
  // segment plays at the chosen speed.
  double speed_ = 1.0;
  bool needSegment_ = true;
  std::int64_t lastStartPtm_ = -1;
  std::int64_t lastEndPtm_ = -1;
  std::uint64_t segStart_ = 0;
  std::uint64_t segBase_ = 0;
  std::uint64_t runningEnd_ = 0;
  std::uint64_t eventRunningTime_ = 0;  // stamped on the events posted next
  bool discont_ = true;
  bool wantLangCodes_ = true;
  int region_ = 0;
  bool regionChecked_ = false;
  bool regionRefused_ = false;
};

}  // namespace kv::dvd
