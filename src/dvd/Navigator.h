#pragma once
// The navigator as the DVD source element exposes it: the element's "navigator" property hands
// out a pointer to this interface, so the player drives the disc without linking the plugin.
// All methods are thread-safe and may be called from the UI thread while the stream runs.

#include "DvdTypes.h"

#include <cstdint>
#include <vector>

namespace kv::dvd {

class INavigator {
 public:
  virtual ~INavigator() = default;

  // Control. Each returns true when the disc accepted the command.
  virtual bool playTitle(int title) = 0;
  virtual bool playChapterInTitle(int title, int chapter) = 0;
  virtual bool playChapter(int chapter) = 0;  // in the current title
  virtual bool playPrevChapter() = 0;
  virtual bool playNextChapter() = 0;
  virtual bool playAtTime(const TimeCode& time) = 0;  // in the current title
  virtual bool playForwards(double rate) = 0;
  virtual bool playBackwards(double rate) = 0;
  virtual bool showMenu(MenuId menu) = 0;
  virtual bool hasMenu(MenuId menu) = 0;            // the disc has it for the current title set
  virtual bool resume() = 0;                        // from a menu back into the title
  virtual bool selectAtPosition(int x, int y) = 0;  // video pixels
  virtual bool activateAtPosition(int x, int y) = 0;
  virtual bool selectButton(int button) = 0;  // 1-based
  virtual bool selectAdjacentButton(ButtonDirection direction) = 0;
  virtual bool activateButton() = 0;
  virtual bool selectAudioStream(int stream) = 0;
  virtual bool selectSubpictureStream(int stream) = 0;
  virtual bool setSubpictureState(bool on) = 0;
  virtual bool selectAngle(int angle) = 0;       // 1-based
  virtual void setAudioDuringScan(bool on) = 0;  // off by default
  virtual bool audioDuringScan() = 0;
  virtual void setTimeEvents(bool on) = 0;

  // Information.
  virtual int titleCount() = 0;
  virtual int chapterCount(int title) = 0;          // 0 for a title the disc lacks
  virtual bool totalTitleTime(TimeCode* time) = 0;  // of the current title
  virtual Location location() = 0;
  virtual double rate() = 0;
  virtual StreamState audioState() = 0;
  virtual StreamState subpictureState() = 0;
  virtual StreamState angleState() = 0;
  virtual bool audioAttributes(int stream, AudioAttributes* out) = 0;
  virtual bool subpictureAttributes(int stream, SubpictureAttributes* out) = 0;
  virtual VideoAttributes videoAttributes() = 0;
  virtual int buttonCount() = 0;
  virtual int currentButton() = 0;  // 0 when none
  virtual std::uint64_t discId() = 0;

  // State for bookmarks and resume files: an opaque blob.
  virtual std::vector<std::uint8_t> saveState() = 0;
  virtual bool restoreState(const std::vector<std::uint8_t>& blob) = 0;
};

}  // namespace kv::dvd
