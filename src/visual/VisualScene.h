#pragma once
// What one picture of the visualisation shows, worked out from one block's values: the rings
// (each an orange outline filled black), the waveform's line and its colour, and where the
// drifting title goes. The scene keeps the held peak level of every column and the title's
// drift for the whole run; a new source only changes the title's text. Qt Core types only: the
// painter draws what it says.

#include <QPoint>
#include <QSize>

#include <cstdint>
#include <span>
#include <vector>

namespace kv::visual {

struct Ring {
  QPoint centre;
  int radius = 0;
  bool operator==(const Ring&) const = default;
};

struct VisualPicture {
  QSize size;
  std::vector<Ring> rings;
  std::vector<QPoint> line;      // the waveform, sample by sample; empty for the spectrum
  std::uint32_t lineColour = 0;  // 0x00BBGGRR
  QPoint titleAt;                // top-left corner of the title's text
  int titlePoints = 20;          // 20 for the waveform, 12 for the spectrum
};

class VisualScene {
 public:
  static constexpr int kWaveformTitlePoints = 20;
  static constexpr int kSpectrumTitlePoints = 12;

  // `window`: the video window's size; `mainClientWidth`: the main window's, which spaces the
  // rings; `title`: the size of the title's text in the kind's font.
  VisualPicture waveform(std::span<const int> samples, QSize window, int mainClientWidth,
                         QSize title);
  VisualPicture spectrum(std::span<const int> bins, QSize window, int mainClientWidth, QSize title);

  int peak(int column) const { return peaks_[std::size_t(column)]; }
  QPoint titleOffset() const { return {offsetX_, offsetY_}; }

 private:
  void ensurePeaks(std::size_t columns);
  // Places the title, then moves it on: half a step's worth of drift per block, turning at the
  // window's edges.
  QPoint placeAndMoveTitle(QSize window, QSize title);

  std::vector<int> peaks_;
  int offsetX_ = 0, offsetY_ = 0;
  bool leftward_ = false, upward_ = false;
};

}  // namespace kv::visual
