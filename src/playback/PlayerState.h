#pragma once
// The one play-state record of the player and its owner. Read and written only on the UI
// thread.
//
// The record splits in two: PlayerFields, which the player's parts keep current (positions,
// paths, stream state), and the play state and source kind, which the player changes only
// through PlayerStateMachine::transition(). Everyone else reads a const PlayerState.

#include "media/SourceKind.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

namespace kv::playback {

using media::isDiscKind;
using media::isDvdKind;
using media::SourceKind;

// What the player is doing with its source. Changes follow the transport's state table
// (PlayerStateMachine).
enum class PlayState : std::uint8_t {
  Stopped = 0,
  Playing = 1,
  Paused = 2,
  FastBackward = 3,  // DVD kinds only
  FastForward = 4,   // DVD kinds only
};

// Kinds played as tracks of a disc (Video CD, Super Video CD, audio CD).
constexpr bool isDiscTrackKind(SourceKind kind) { return isDiscKind(kind) && !isDvdKind(kind); }
// Everything that is not a DVD plays through the normal graph.
constexpr bool isNonDvdKind(SourceKind kind) {
  return kind != SourceKind::None && !isDvdKind(kind);
}

struct PlayerFields {
  std::int32_t driveIndex = -1;
  std::int32_t title = 0;
  std::int32_t chapter = 0;
  std::int32_t previousChapter = 0;
  std::int32_t trackIndex = 0;
  std::int32_t playlistIndex = 1;
  std::int32_t position = 0;
  std::int64_t duration = 0;
  std::int64_t shownDuration = 0;
  std::int32_t pointA = 0;
  std::int32_t pointB = 0;
  std::int32_t learningStart = 0;
  std::int32_t speedPermille = 1000;
  double forwardRate = 8.0;
  double backwardRate = 8.0;
  std::int32_t seekStep = 0;
  std::int32_t jumpTarget = 0;
  std::int32_t pendingNumber = 0;
  QString osdText;
  QString osdShownText;
  bool osdMessageActive = false;
  bool hasVideo = false;
  bool inMainTitle = false;
  bool resumeAllowed = false;
  bool rerendering = false;
  std::uint64_t discId = 0;
  std::int32_t discIdLength = 0;
  std::int32_t mainTitle = 0;
  QString mediaPath;
  QString mediaExt;
  QString dvdFolderPath;
  bool sliderHeld = false;
  std::int32_t subtitleCount = 0;
  std::int32_t audioCount = 0;
  std::int32_t angleCount = 0;
  std::int32_t subtitleIndex = 0;
  std::int32_t audioIndex = 0;
  std::int32_t angleIndex = 0;
  bool subtitleChanged = false;
  bool audioChanged = false;

  // Published by graph assembly for the display geometry: the size the video reports and the
  // size in use (320 x 280 where the report is zero), the file name shown by the
  // visualisation, and whether mouse clicks can hit DVD menu buttons (false for DVD kinds).
  std::int32_t reportedVideoWidth = 0;
  std::int32_t reportedVideoHeight = 0;
  std::int32_t videoWidth = 0;
  std::int32_t videoHeight = 0;
  QString mediaDisplayName;
  bool nonDvd = true;
  // The DVD's current video attributes as its navigator reports them (display geometry).
  std::int32_t dvdAspectX = 0;
  std::int32_t dvdAspectY = 0;
  std::int32_t dvdVideoWidth = 0;
  std::int32_t dvdVideoHeight = 0;

  // The four video-size values back to zero (stop and restart).
  void clearVideoSize() { reportedVideoWidth = reportedVideoHeight = videoWidth = videoHeight = 0; }
};

struct PlayerState : PlayerFields {
  SourceKind sourceKind = SourceKind::None;
  PlayState playState = PlayState::Stopped;
};

// One allowed change of the play state and what brings it about. A change to the state in
// force is no change and always allowed.
struct PlayStateTransition {
  PlayState from;
  PlayState to;
  const char* cause;
};
// The transport's state table.
std::span<const PlayStateTransition> playStateTable();
bool isAllowedTransition(PlayState from, PlayState to);
const char* playStateName(PlayState state);

// The transitions of a record. Its owner (the player core) keeps the record private and hands
// out only const views; the player's parts write the fields through fields() and change the
// play state and the source kind through transition(), which checks the table and tells who
// listens.
class PlayerStateMachine : public QObject {
  Q_OBJECT
 public:
  // `record` outlives the machine.
  explicit PlayerStateMachine(PlayerState& record, QObject* parent = nullptr)
      : QObject(parent), state_(record) {}

  const PlayerState& state() const { return state_; }
  PlayerFields& fields() { return state_; }

  // Changes the play state; a change the table does not allow is refused with a warning and
  // returns false.
  bool transition(PlayState to);
  // Changes the source kind (any kind may follow any other).
  void transition(SourceKind to);

 signals:
  void playStateChanged(PlayState from, PlayState to);
  void sourceKindChanged(SourceKind from, SourceKind to);

 private:
  PlayerState& state_;
};

// Media classes whose position is counted by the one-second clock and which have no seeking
// or speed control.
inline constexpr const char* ClockedExtensions[] = {".TS",  ".TP",  ".TRP", ".WMV",
                                                    ".MKV", ".MKA", ".MKS"};

bool isClockedExtension(QStringView mediaExt);

}  // namespace kv::playback
