#include "status/StatusController.h"

#include "settings/SettingKeys.h"

namespace kv::status {

using namespace kv::playback;
namespace keys = kv::settings::keys;

// Adds the position clock to whatever the owner's tick hooks do.
class StatusController::ClockHooks : public MainTickHooks {
 public:
  ClockHooks(PositionClock& clock, MainTickHooks* other) : clock_(clock), other_(other) {}
  void setPositionClockEnabled(bool enabled) override {
    clock_.setEnabled(enabled);
    if (other_) other_->setPositionClockEnabled(enabled);
  }
  void durationShown() override {
    if (other_) other_->durationShown();
  }
  void nonDvdLoopCheck() override {
    if (other_) other_->nonDvdLoopCheck();
  }
  void subtitleStep() override {
    if (other_) other_->subtitleStep();
  }
  void osdUpdate() override {
    if (other_) other_->osdUpdate();
  }

 private:
  PositionClock& clock_;
  MainTickHooks* other_;
};

StatusController::StatusController(PlayerState& state, PlaybackEngine& engine, Transport& transport,
                                   TimerList& timers, Hooks hooks, QObject* parent)
    : QObject(parent),
      s_(state),
      engine_(engine),
      transport_(transport),
      hooks_(std::move(hooks)),
      timers_(timers),
      clock_(state, engine, this),
      poller_(engine, this) {
  timers_.setInterval(TimerEntry::OsdMessage, kv::settings::read(keys::video::OSDHide) * 1000);
  timers_.setHandler(TimerEntry::MainTick, [this] { mainTick(); });
  timers_.setHandler(TimerEntry::OsdMessage, [this] { transport_.endOsdMessage(); });
  timers_.setHandler(TimerEntry::CommitNumber, [this] { transport_.commitNumber(); });
  timers_.setHandler(TimerEntry::StopWithMessage, [this] { transport_.stopWithMessage(); });
  timers_.setHandler(TimerEntry::ReSeek, [this] { transport_.seekTo(reSeekSecond_); });
  timers_.setHandler(TimerEntry::ResumeQuestion, [this] {
    if (hooks_.resumeQuestion) hooks_.resumeQuestion();
  });
  timers_.setHandler(TimerEntry::DeferredStop, [this] { transport_.finishStop(); });
  timers_.setHandler(TimerEntry::Replay, [this] {
    if (hooks_.clearSubtitleText) hooks_.clearSubtitleText();
    if (s_.sourceKind == SourceKind::DvdFolder || s_.sourceKind == SourceKind::MediaFile) {
      transport_.playPause();
    } else if (s_.sourceKind == SourceKind::PlaylistItem) {
      transport_.playPause();
      if (hooks_.recordPlaylistEntry) hooks_.recordPlaylistEntry();
    }
  });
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
  in.subtitlesLoaded = hooks_.subtitlesLoaded && hooks_.subtitlesLoaded();
  in.autoSrt = kv::settings::read(keys::video::AutoSrt);
  in.showOsd = kv::settings::read(keys::video::ShowOSD);
  ClockHooks hooks(clock_, hooks_.tick);
  runMainTick(s_, in, displays_, hooks);
  emit displaysChanged();
}

}  // namespace kv::status
