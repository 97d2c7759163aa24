#pragma once
// A graph that is there and does nothing: enough for commands that only change the play state,
// the check marks, the timers and the on-screen message. A teardown is counted and leaves no
// graph behind, as the real engine's does.
#include "playback/PlaybackEngine.h"
#include "playback/SourceStarter.h"

namespace kv::test {

struct IdleEngine : playback::PlaybackEngine {
  bool active = true;
  int teardowns = 0;

  bool graphActive() const override { return active; }
  bool graphRunning() const override { return active; }
  void run() override {}
  void pause() override {}
  void stopAndClear() override {
    ++teardowns;
    active = false;
  }
  bool frameStep() override { return false; }
  std::optional<std::int64_t> durationNs() const override { return std::nullopt; }
  std::optional<std::int64_t> positionNs() const override { return std::nullopt; }
  void seekNs(std::int64_t) override {}
  void setSpeedPermille(int) override {}
  playback::DvdNavigatorControl* navigator() override { return nullptr; }
};

// Sources that never start: for commands on a source that plays already.
struct IdleSources : playback::SourceStarter {
  void openAndStartCurrentSource() override {}
  void startCurrentSource() override {}
  int trackCount() const override { return 0; }
  int playlistCount() const override { return 0; }
};

}  // namespace kv::test
