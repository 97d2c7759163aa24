#include "status/TimerList.h"

#include <algorithm>

namespace kv::status {

namespace {

constexpr TimerEntryDef kEntries[] = {
    {TimerEntry::MainTick, 58, TimerMode::Periodic, "main tick"},
    {TimerEntry::OsdMessage, 5000, TimerMode::OneShot, "on-screen message timeout"},
    {TimerEntry::DiscTray, 500, TimerMode::OneShot, "toggle the disc tray"},
    {TimerEntry::CommitNumber, 1000, TimerMode::OneShot, "commit the typed number"},
    {TimerEntry::DvdStopDomain, 500, TimerMode::OneShot, "end of DVD playback"},
    {TimerEntry::StopWithMessage, 500, TimerMode::OneShot, "stop, after a message"},
    {TimerEntry::ReSeek, 100, TimerMode::OneShot, "seek back after a rebuild"},
    {TimerEntry::AutoPlay, 880, TimerMode::OneShot, "automatic play at start-up"},
    {TimerEntry::ResumeQuestion, 100, TimerMode::OneShot, "resume question"},
    {TimerEntry::DesktopPlayback, 800, TimerMode::OneShot, "desktop playback"},
    {TimerEntry::DeferredStop, 300, TimerMode::OneShot, "deferred stop"},
    {TimerEntry::Replay, 300, TimerMode::OneShot, "replay the chosen source"},
};

}  // namespace

std::span<const TimerEntryDef> timerEntryTable() { return kEntries; }

TimerList::TimerList(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("JvTimerList1"));
  for (const auto& def : kEntries) slots_.push_back(Slot{def});
  service_.setTimerType(Qt::PreciseTimer);
  service_.setSingleShot(true);
  connect(&service_, &QTimer::timeout, this, &TimerList::service);
  clock_.start();
}

TimerList::Slot* TimerList::slotOf(TimerEntry entry) {
  for (auto& slot : slots_)
    if (slot.def.entry == entry) return &slot;
  return nullptr;
}

const TimerList::Slot* TimerList::slotOf(TimerEntry entry) const {
  return const_cast<TimerList*>(this)->slotOf(entry);
}

void TimerList::setHandler(TimerEntry entry, std::function<void()> handler) {
  if (Slot* slot = slotOf(entry)) slot->handler = std::move(handler);
}

void TimerList::setInterval(TimerEntry entry, int intervalMs) {
  if (Slot* slot = slotOf(entry)) {
    slot->def.intervalMs = std::max(0, intervalMs);
    reschedule();
  }
}

int TimerList::interval(TimerEntry entry) const {
  const Slot* slot = slotOf(entry);
  return slot ? slot->def.intervalMs : 0;
}

void TimerList::start(TimerEntry entry) {
  Slot* slot = slotOf(entry);
  if (!slot) return;
  slot->enabled = true;
  slot->startedMs = clock_.elapsed();
  reschedule();
}

void TimerList::setEnabled(TimerEntry entry, bool enabled) {
  Slot* slot = slotOf(entry);
  if (!slot) return;
  // Enabling counts the interval from now, as starting does.
  if (enabled) {
    start(entry);
    return;
  }
  slot->enabled = false;
  reschedule();
}

bool TimerList::isEnabled(TimerEntry entry) const {
  const Slot* slot = slotOf(entry);
  return slot && slot->enabled;
}

int TimerList::servicePeriodMs() const {
  int period = 0;
  for (const auto& slot : slots_) {
    if (!slot.enabled) continue;
    const int wanted = std::max(kServiceFloorMs, slot.def.intervalMs - kEarlyFireMs);
    period = period == 0 ? wanted : std::min(period, wanted);
  }
  return period;
}

void TimerList::reschedule() {
  // One single-shot service timer, aimed at the earliest due entry but never sooner than the
  // floor after the previous service.
  qint64 due = -1;
  bool immediate = false;
  for (const auto& slot : slots_) {
    if (!slot.enabled) continue;
    const qint64 at = slot.startedMs + std::max(0, slot.def.intervalMs - kEarlyFireMs);
    due = due < 0 ? at : std::min(due, at);
    immediate = immediate || slot.def.intervalMs == 0;
  }
  if (due < 0) {
    service_.stop();
    return;
  }
  const qint64 now = clock_.elapsed();
  // An entry set to no delay at all (a scripted run's) runs as soon as the event loop is back.
  const qint64 at = immediate ? now : std::max(due, lastServiceMs_ + kServiceFloorMs);
  service_.start(static_cast<int>(std::max<qint64>(0, at - now)));
}

void TimerList::service() {
  const qint64 now = clock_.elapsed();
  lastServiceMs_ = now;
  // Handlers may start or stop entries (also their own); walk by index over a stable vector.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (!slot.enabled || now - slot.startedMs < slot.def.intervalMs - kEarlyFireMs) continue;
    if (slot.def.mode == TimerMode::OneShot)
      slot.enabled = false;
    else
      slot.startedMs = now;
    if (slot.handler) slot.handler();
  }
  reschedule();
}

}  // namespace kv::status
