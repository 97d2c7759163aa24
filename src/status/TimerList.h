#pragma once
// The player's timer list: numbered entries, periodic or one-shot, serviced on the Qt event
// loop by one QTimer that never runs sooner than 100 ms after its previous run. An entry fires once
// at least its interval minus 50 ms has passed since it was started or last fired; starting an
// entry (also an enabled one) makes its interval count from now; a one-shot entry is disabled just
// before its handler runs, so the handler may start it again.

#include "playback/PlaybackEngine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <span>
#include <vector>

namespace kv::status {

using playback::TimerEntry;

enum class TimerMode { Periodic, OneShot };

struct TimerEntryDef {
  TimerEntry entry;
  int intervalMs;
  TimerMode mode;
  const char* purpose;
};

// The entries of the list with their intervals (entry 1 takes "OSDHide" at start-up).
std::span<const TimerEntryDef> timerEntryTable();

inline constexpr int kServiceFloorMs = 100;
inline constexpr int kEarlyFireMs = 50;

class TimerList : public QObject, public playback::DeferredTimers {
  Q_OBJECT
 public:
  explicit TimerList(QObject* parent = nullptr);

  void setHandler(TimerEntry entry, std::function<void()> handler);
  void setInterval(TimerEntry entry, int intervalMs);
  int interval(TimerEntry entry) const;

  void start(TimerEntry entry) override;
  void setEnabled(TimerEntry entry, bool enabled) override;
  bool isEnabled(TimerEntry entry) const override;

  // The shortest period the enabled entries ask for, never below the floor (0: none enabled).
  int servicePeriodMs() const;

 private:
  struct Slot {
    TimerEntryDef def;
    bool enabled = false;
    qint64 startedMs = 0;
    std::function<void()> handler;
  };
  Slot* slotOf(TimerEntry entry);
  const Slot* slotOf(TimerEntry entry) const;
  void reschedule();
  void service();

  std::vector<Slot> slots_;
  QTimer service_;
  QElapsedTimer clock_;
  qint64 lastServiceMs_ = -kServiceFloorMs;
};

}  // namespace kv::status
