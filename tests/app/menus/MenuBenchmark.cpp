// Applying a control-state refresh to the menus (every enabled, checked and visible value of
// the main window's items), as the window does after almost every command.
#include "app/menus/MenuSet.h"
#include "status/ControlStateRules.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

void BM_ApplyControlStates(benchmark::State& state) {
  int argc = 1;
  char name[] = "kv_bench_app_menus";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QWidget owner;
  kv::app::MenuSet menus(&owner);

  kv::playback::PlayerState player;
  player.sourceKind = kv::playback::SourceKind::DvdDisc;
  player.playState = kv::playback::PlayState::Playing;
  player.inMainTitle = true;
  player.hasVideo = true;
  const kv::status::ControlStates states = kv::status::computeControlStates(player, {});

  bool flip = false;
  for (auto _ : state) {
    flip = !flip;  // alternate so every call changes a state
    for (const kv::status::ControlState& c : states.controls) {
      if (c.surface != kv::status::ControlSurface::MainWindow) continue;
      if (c.enabled) menus.setEnabled(c.name, *c.enabled != flip);
      if (c.checked) menus.setChecked(c.name, *c.checked != flip);
      if (c.visible) menus.setVisible(c.name, *c.visible != flip);
    }
  }
}
BENCHMARK(BM_ApplyControlStates);

}  // namespace
