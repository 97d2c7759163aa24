#pragma once
// Value types shared by the DVD source element and the navigator library. Numbering follows the
// DVD navigator's own enumerations (domains, menu identifiers, audio formats), which the player
// stores and compares as plain integers.

#include <cstdint>
#include <string>

namespace kv::dvd {

enum class Domain : int {
  None = 0,
  FirstPlay = 1,
  VideoManagerMenu = 2,
  VideoTitleSetMenu = 3,
  Title = 4,
  Stop = 5,
};

// DVD_MENU_ID values.
enum class MenuId : int {
  Title = 2,
  Root = 3,
  Subpicture = 4,
  Audio = 5,
  Angle = 6,
  Chapter = 7,
};

// DVD_AUDIO_FORMAT values.
enum class AudioFormat : int {
  AC3 = 0,
  MPEG1 = 1,
  MPEG1_DRC = 2,
  MPEG2 = 3,
  MPEG2_DRC = 4,
  LPCM = 5,
  DTS = 6,
  SDDS = 7,
  Other = 8,
};

// Hours, minutes, seconds and frames of a title-relative time.
struct TimeCode {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int frames = 0;
  bool operator==(const TimeCode&) const = default;
};

struct AudioAttributes {
  std::string language;  // ISO 639-1 code ("en"), empty when the disc names none
  AudioFormat format = AudioFormat::Other;
  int frequency = 0;  // Hz
  int channels = 0;
};

struct SubpictureAttributes {
  std::string language;
};

struct VideoAttributes {
  int aspectX = 4;
  int aspectY = 3;
  int width = 0;
  int height = 0;
  int framesPerSecond = 25;
};

// Available and current streams of one kind; current is 0-based, angles are 1-based.
struct StreamState {
  int available = 0;
  int current = 0;
  bool disabled = false;  // subpictures: display switched off
};

struct Location {
  Domain domain = Domain::None;
  int title = 0;  // 0 outside titles
  int chapter = 0;
  std::int64_t timeTicks = 0;  // title-relative, 90 kHz
};

enum class ButtonDirection { Up, Down, Left, Right };

// Error codes carried by the error event.
enum class DvdError : int {
  Unexpected = 1,
  CopyProtectFail = 2,
  InvalidDVD1_0Disc = 3,
  InvalidDiscRegion = 4,
  LowParentalLevel = 5,
  MacrovisionFail = 6,
};

}  // namespace kv::dvd
