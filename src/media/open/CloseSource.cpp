/*
 * Turns the player's current state into an ordered list of window-side close steps, and resets the
 * state fields once those steps have been sent. A fixed table pairs each step with a condition.
 * closeSteps walks the table in order and keeps the rows whose condition holds, so table order is
 * the order the caller runs the steps. resetClosedState follows the steps: it zeroes the fields
 * and moves the play state to Stopped.
 */
#include "media/open/CloseSource.h"

namespace kv::open {

namespace {
// Always rows are kept in every state, Paused rows only while paused, and DvdKind rows only when
// isDvdKind holds for the source kind.
enum class When { Always, Paused, DvdKind };
struct StepRow {
  CloseStep step;
  When when;
};
// clang-format off
constexpr StepRow kSteps[] = {
  {CloseStep::DeleteCaptures,          When::Always},
  {CloseStep::SaveDvdResume,           When::Always},
  {CloseStep::DefaultCursor,           When::Always},
  {CloseStep::RunGraph,                When::Paused},
  {CloseStep::DetachNamedFilters,      When::DvdKind},
  {CloseStep::StopGraph,               When::Always},
  {CloseStep::DeactivateGraph,         When::Always},
  {CloseStep::RemoveFilters,           When::Always},
  {CloseStep::DetachNamedFiltersAgain, When::Always},
  {CloseStep::ClearSubtitleText,       When::Always},
  {CloseStep::ZeroNavigationalSliders, When::Always},
  {CloseStep::ClearDvdStreamMenus,     When::Always},
  {CloseStep::ShowSidePanel,           When::Always},
  {CloseStep::ResetCaptureCounter,     When::Always},
  {CloseStep::ClearLoadedSubtitles,    When::Always},
};
// clang-format on
}  // namespace

QList<CloseStep> closeSteps(const playback::PlayerState& state) {
  QList<CloseStep> steps;
  for (const StepRow& row : kSteps) {
    // The table has 13 Always rows, one Paused row and one DvdKind row. A paused source that is
    // not a DVD kind gets 14 steps (RunGraph kept). A playing DVD kind also gets 14, with
    // DetachNamedFilters in place of RunGraph. A paused DVD kind gets all 15.
    if (row.when == When::Paused && state.playState != playback::PlayState::Paused) continue;
    if (row.when == When::DvdKind && !playback::isDvdKind(state.sourceKind)) continue;
    steps.append(row.step);
  }
  return steps;
}

void resetClosedState(playback::PlayerStateMachine& state) {
  playback::PlayerFields& fields = state.fields();
  fields.position = 0;
  fields.duration = 0;
  fields.trackIndex = 0;
  fields.clearVideoSize();
  fields.inMainTitle = false;
  // The fields are zeroed before the transition, so Stopped is entered with no position or
  // duration left over from the closed source.
  state.transition(playback::PlayState::Stopped);
}

}  // namespace kv::open
