#pragma once
// Closing the current source before an open command starts another one: the window-side steps
// in order (which of them run depends on the state), then the play state back to stopped.

#include "playback/PlayerState.h"

#include <QList>

namespace kv::open {

enum class CloseStep {
  DeleteCaptures,
  SaveDvdResume,
  DefaultCursor,
  RunGraph,            // only when paused, so the graph stops from a running state
  DetachNamedFilters,  // only for DVD kinds, before the graph stops
  StopGraph,
  DeactivateGraph,
  RemoveFilters,
  DetachNamedFiltersAgain,
  ClearSubtitleText,
  ZeroNavigationalSliders,  // skin sliders "Navigational" and "Navigational_U"
  ClearDvdStreamMenus,
  ShowSidePanel,
  ResetCaptureCounter,
  ClearLoadedSubtitles,
};

// The steps for the state as it is now.
QList<CloseStep> closeSteps(const playback::PlayerState& state);

// The state part: position, duration, track, video size, main-title flag back to zero and the
// play state to stopped. SourceKind, PlaylistIndex and the paths stay.
void resetClosedState(playback::PlayerStateMachine& state);

}  // namespace kv::open
