#pragma once
// The seam between the transport commands and whatever plays: the graph (FilterGraph) and the
// DVD navigator. Commands go in; nothing here decides anything.

#include <cstdint>
#include <optional>

namespace kv::playback {

struct DvdTimeCode {
  std::uint8_t hours = 0;
  std::uint8_t minutes = 0;
  std::uint8_t seconds = 0;
  std::uint8_t frames = 0;
  bool operator==(const DvdTimeCode&) const = default;
};

enum class DvdCommandFlag { None, Flush };

// The DVD navigator operations the transport needs. Results are not reported: a refused
// command leaves the player's state as the command set it.
class DvdNavigatorControl {
 public:
  virtual ~DvdNavigatorControl() = default;
  virtual void playForwards(double rate) = 0;
  virtual void playBackwards(double rate) = 0;
  virtual void playAtTime(const DvdTimeCode& time, DvdCommandFlag flag) = 0;
  virtual void playChapter(int chapter, DvdCommandFlag flag) = 0;
};

class PlaybackEngine {
 public:
  virtual ~PlaybackEngine() = default;

  // A graph has been built and its filters exist (between activation and teardown).
  virtual bool graphActive() const = 0;
  // The graph is in the playing state.
  virtual bool graphRunning() const = 0;
  virtual void run() = 0;
  virtual void pause() = 0;
  // Stop the graph, remove every filter and detach the named filters.
  virtual void stopAndClear() = 0;
  // One video frame forward; false when the graph cannot step.
  virtual bool frameStep() = 0;

  // Stream duration and position in nanoseconds; nullopt when the graph cannot tell.
  virtual std::optional<std::int64_t> durationNs() const = 0;
  virtual std::optional<std::int64_t> positionNs() const = 0;
  // Absolute seek; the stop position stays where it is.
  virtual void seekNs(std::int64_t target) = 0;

  // Playback speed in thousandths for the DSP's speed stage (1000 = bypassed).
  virtual void setSpeedPermille(int permille) = 0;

  // The DVD navigator of the current graph, nullptr when it has none.
  virtual DvdNavigatorControl* navigator() = 0;
};

// Numbered entries of the status timer list.
enum class TimerEntry : int {
  MainTick = 0,
  OsdMessage = 1,
  DiscTray = 3,
  CommitNumber = 4,
  DvdStopDomain = 5,
  StopWithMessage = 6,
  ReSeek = 7,
  AutoPlay = 8,
  ResumeQuestion = 12,
  DesktopPlayback = 13,
  DeferredStop = 14,
  Replay = 15,
};

// How the transport defers work: starting an entry (also an enabled one) makes its interval
// count from now.
class DeferredTimers {
 public:
  virtual ~DeferredTimers() = default;
  virtual void start(TimerEntry entry) = 0;
  virtual void setEnabled(TimerEntry entry, bool enabled) = 0;
  virtual bool isEnabled(TimerEntry entry) const = 0;
};

}  // namespace kv::playback
