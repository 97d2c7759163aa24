// The play-state record's transitions: the transport's state table decides, refused changes
// leave the record alone, and every change is announced once.
#include "playback/PlayerState.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kv::playback {
namespace {

using enum PlayState;

// Each row starts a fresh record in its from state. Four results must agree: transition's return
// value, the resulting state (unchanged on refusal), the count of playStateChanged signals, and
// isAllowedTransition.
TEST(PlayerStateMachine, TheTableDecidesWhichPlayStatesFollowWhich) {
  const struct {
    PlayState from;
    PlayState to;
    bool allowed;
  } cases[] = {
      {Stopped, Playing, true},          {Playing, Paused, true},
      {Paused, Playing, true},           {Playing, FastForward, true},
      {FastForward, FastBackward, true}, {FastBackward, Playing, true},
      {Paused, Stopped, true},           {FastForward, Stopped, true},
      {Playing, Playing, true},       // no change at all
      {Stopped, Paused, false},       // nothing plays to pause
      {Stopped, FastForward, false},  // scanning needs a playing DVD
      {Paused, FastBackward, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(playStateName(c.from)) + " -> " + playStateName(c.to));
    PlayerState record;
    record.playState = c.from;
    PlayerStateMachine machine(record);
    int changes = 0;
    QObject::connect(&machine, &PlayerStateMachine::playStateChanged,
                     [&](PlayState from, PlayState to) {
                       ++changes;
                       EXPECT_EQ(from, c.from);
                       EXPECT_EQ(to, c.to);
                     });
    EXPECT_EQ(machine.transition(c.to), c.allowed);
    EXPECT_EQ(machine.state().playState, c.allowed ? c.to : c.from);
    // A transition to the same state is accepted but announces nothing: Playing to Playing returns
    // true with zero signals.
    EXPECT_EQ(changes, c.allowed && c.from != c.to ? 1 : 0);
    EXPECT_EQ(isAllowedTransition(c.from, c.to), c.allowed);
  }
  // Every row of the table is a real change.
  for (const PlayStateTransition& row : playStateTable()) EXPECT_NE(row.from, row.to) << row.cause;
}

TEST(PlayerStateMachine, SourceKindChangesAreAnnouncedAndFieldsWrittenDirectly) {
  PlayerState record;
  PlayerStateMachine machine(record);
  std::vector<std::pair<SourceKind, SourceKind>> kinds;
  QObject::connect(&machine, &PlayerStateMachine::sourceKindChanged,
                   [&](SourceKind from, SourceKind to) { kinds.emplace_back(from, to); });
  // The repeated MediaFile is accepted silently, so three calls give two announcements, the second
  // being MediaFile to DvdFolder.
  machine.transition(SourceKind::MediaFile);
  machine.transition(SourceKind::MediaFile);
  machine.transition(SourceKind::DvdFolder);
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds[1], std::pair(SourceKind::MediaFile, SourceKind::DvdFolder));
  // fields() writes the record directly without a signal, and state() refers to the very record
  // the machine was built on.
  machine.fields().position = 12;
  EXPECT_EQ(machine.state().position, 12);
  EXPECT_EQ(&machine.state(), &record);
}

}  // namespace
}  // namespace kv::playback
