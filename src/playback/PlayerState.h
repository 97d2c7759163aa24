#pragma once
// The one play-state record of the player. Read and written only on the UI thread.

#include "media/SourceKind.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace kv::playback {

// Source kinds are the media layer's; PlayerState keeps the kind in one byte.
using enum media::SourceKind;

enum PlayStateValue : std::uint8_t {
  psStopped = 0,
  psPlaying = 1,
  psPaused = 2,
  psFastBackward = 3,  // DVD kinds only
  psFastForward = 4,   // DVD kinds only
};

constexpr bool isDvdKind(std::uint8_t kind) { return media::isDvdKind(media::SourceKind(kind)); }
// Kinds that need a drive; they are forgotten after a stop so the next play scans the drives.
constexpr bool isDiscKind(std::uint8_t kind) { return media::isDiscKind(media::SourceKind(kind)); }
// Kinds played as tracks of a disc (Video CD, Super Video CD, audio CD).
constexpr bool isDiscTrackKind(std::uint8_t kind) { return isDiscKind(kind) && !isDvdKind(kind); }
// Everything that is not a DVD plays through the normal graph.
constexpr bool isNonDvdKind(std::uint8_t kind) { return kind != skNone && !isDvdKind(kind); }

struct PlayerState {
  std::uint8_t SourceKind = skNone;
  std::uint8_t PlayState = psStopped;
  std::int32_t DriveIndex = -1;
  std::int32_t Title = 0;
  std::int32_t Chapter = 0;
  std::int32_t PreviousChapter = 0;
  std::int32_t TrackIndex = 0;
  std::int32_t PlaylistIndex = 1;
  std::int32_t Position = 0;
  std::int64_t Duration = 0;
  std::int64_t ShownDuration = 0;
  std::int32_t PointA = 0;
  std::int32_t PointB = 0;
  std::int32_t LearningStart = 0;
  std::int32_t SpeedPermille = 1000;
  double ForwardRate = 8.0;
  double BackwardRate = 8.0;
  std::int32_t SeekStep = 0;
  std::int32_t JumpTarget = 0;
  std::int32_t PendingNumber = 0;
  QString OsdText;
  QString OsdShownText;
  bool OsdMessageActive = false;
  bool HasVideo = false;
  bool InMainTitle = false;
  bool ResumeAllowed = false;
  bool Rerendering = false;
  std::uint64_t DiscId = 0;
  std::int32_t DiscIdLength = 0;
  std::int32_t MainTitle = 0;
  QString MediaPath;
  QString MediaExt;
  QString DvdFolderPath;
  bool SliderHeld = false;
  std::int32_t SubtitleCount = 0;
  std::int32_t AudioCount = 0;
  std::int32_t AngleCount = 0;
  std::int32_t SubtitleIndex = 0;
  std::int32_t AudioIndex = 0;
  std::int32_t AngleIndex = 0;
  bool SubtitleChanged = false;
  bool AudioChanged = false;

  // Published by graph assembly for the display geometry: the size the video reports and the
  // size in use (320 x 280 where the report is zero), the file name shown by the
  // visualisation, and whether mouse clicks can hit DVD menu buttons (false for DVD kinds).
  std::int32_t ReportedVideoWidth = 0;
  std::int32_t ReportedVideoHeight = 0;
  std::int32_t VideoWidth = 0;
  std::int32_t VideoHeight = 0;
  QString MediaDisplayName;
  bool NonDvd = true;
  // The DVD's current video attributes as its navigator reports them (display geometry).
  std::int32_t DvdAspectX = 0;
  std::int32_t DvdAspectY = 0;
  std::int32_t DvdVideoWidth = 0;
  std::int32_t DvdVideoHeight = 0;

  // The four video-size values back to zero (stop and restart).
  void clearVideoSize() { ReportedVideoWidth = ReportedVideoHeight = VideoWidth = VideoHeight = 0; }
};

// Media classes whose position is counted by the one-second clock and which have no seeking
// or speed control.
inline constexpr const char* ClockedExtensions[] = {".TS",  ".TP",  ".TRP", ".WMV",
                                                    ".MKV", ".MKA", ".MKS"};

bool isClockedExtension(QStringView mediaExt);

}  // namespace kv::playback
