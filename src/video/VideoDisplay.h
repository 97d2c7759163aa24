#pragma once
// The picture's state while the player runs: the colour controls (the page's four sliders) with
// the preset they came from, the flip, the aspect mode, the picture offsets and the digital
// zoom. Colours and flip go to the filter graph (videobalance and the effect filter), which
// keeps them for every graph built later; the geometry goes to the video window through
// placement(). Every change the user makes is announced on the OSD. UI thread; Qt Core.

#include "playback/FilterGraph.h"
#include "video/PictureArithmetic.h"

#include <QObject>
#include <QPoint>

#include <functional>

namespace kv::video {

class VideoDisplay : public QObject {
  Q_OBJECT
 public:
  // `announce` shows a text on the OSD.
  VideoDisplay(playback::FilterGraph& graph, std::function<void(const QString&)> announce,
               QObject* parent = nullptr);

  // --- Colours
  const ColourValues& colours() const { return colours_; }
  int preset() const { return preset_; }
  // Loads the stored preset (the user preset's values for 6 and anything unknown) and applies
  // every value that changed, announcing each while a graph runs.
  void loadPreset();
  // A preset chosen (combo, menu): stored, then loaded.
  void choosePreset(int preset);
  // One slider moved: applied and announced while a graph runs.
  void setColour(Colour colour, int value);
  // The mouse let go of a colour slider: the four values become the user preset, chosen.
  void keepAsUserPreset();

  // --- Flip
  bool flipped() const { return flip_; }
  void setFlip(bool flip);

  // --- Desktop playback: the picture on the desktop instead of the main window (the windows
  // make it so, where the desktop allows it).
  bool onDesktop() const { return desktop_; }
  void setOnDesktop(bool desktop);

  // --- Geometry
  int aspectMode() const;
  void setAspectMode(int mode);
  QPoint offset() const { return offset_; }
  void shift(int dx, int dy);
  void centre();
  int zoom() const { return zoom_; }
  void setZoom(int zoom);
  // Where the picture goes in a window of `window` size, the picture's display aspect being
  // `displayAspect` (frame size times pixel aspect); none when the ratio cannot be used.
  std::optional<QRect> placement(QSize window, double displayAspect) const;

 signals:
  void coloursChanged();
  void flipChanged();
  void desktopChanged();
  // The picture's place changed (aspect, offsets, zoom).
  void geometryChanged();

 private:
  void apply(Colour colour, int value);
  void pushColours();

  playback::FilterGraph& graph_;
  std::function<void(const QString&)> announce_;
  ColourValues colours_;
  int preset_ = 0;
  bool flip_ = false;
  bool desktop_ = false;
  QPoint offset_;
  int zoom_ = 0;
};

}  // namespace kv::video
