#include "status/StatusController.h"

#include "settings/SettingKeys.h"
#include "status/TimeText.h"

namespace kv::status {

using namespace kv::playback;
namespace keys = kv::settings::keys;

StatusController::StatusController(PlayerStateMachine& state, PlaybackEngine& engine,
                                   Transport& transport, TimerList& timers, QObject* parent)
    : QObject(parent),
      s_(state.state()),
      f_(state.fields()),
      engine_(engine),
      transport_(transport),
      timers_(timers),
      clock_(state, engine, this),
      poller_(engine, this) {
  timers_.setInterval(TimerEntry::OsdMessage, kv::settings::read(keys::video::OSDHide) * 1000);
  timers_.setHandler(TimerEntry::MainTick, [this] { mainTick(); });
  timers_.setHandler(TimerEntry::OsdMessage, [this] { transport_.endOsdMessage(); });
  timers_.setHandler(TimerEntry::CommitNumber, [this] { transport_.commitNumber(); });
  timers_.setHandler(TimerEntry::StopWithMessage, [this] { transport_.stopWithMessage(); });
  timers_.setHandler(TimerEntry::ReSeek, [this] { transport_.seekTo(reSeekSecond_); });
  timers_.setHandler(TimerEntry::ResumeQuestion, [this] { emit resumeQuestionDue(); });
  timers_.setHandler(TimerEntry::DeferredStop, [this] { transport_.finishStop(); });
}

void StatusController::mainTick() {
  MainTickInput in;
  in.graphActive = engine_.graphActive();
  in.polledDurationSeconds = poller_.maxSeconds();
  in.graphPositionSeconds = [this]() -> std::optional<double> {
    const auto ns = engine_.positionNs();
    if (!ns) return std::nullopt;
    return static_cast<double>(*ns) / 1e9;
  };
  in.subtitlesLoaded = cues_ && !cues_->isEmpty();
  in.autoSrt = kv::settings::read(keys::video::AutoSrt);
  in.showOsd = kv::settings::read(keys::video::ShowOSD);
  const MainTickEvents events = runMainTick(s_, f_, in, displays_);
  if (events.positionClock) clock_.setEnabled(*events.positionClock);
  if (events.loopCheck) emit loopCheckDue();
  if (events.subtitleStep) emit subtitleStepDue();
  if (events.osdChanged) emit osdChanged();
  emit displaysChanged();
}

void StatusController::showDuration() {
  displays_.durationText = hmsText(s_.duration);
  f_.shownDuration = s_.duration;
  emit displaysChanged();
}

}  // namespace kv::status
