/*
 * Turns one block of analysed values into a VisualPicture: the rings, the waveform's line and its
 * colour, and where the title goes. Every column keeps a held level in peaks_; each block lowers
 * it by a fixed fall and raises it to the new value if that is higher, so the rings sink slowly
 * rather than jump. The waveform and the spectrum share peaks_ and the title's drift state. Each
 * call of waveform or spectrum moves the title once through placeAndMoveTitle, so the drift speed
 * is set by how often pictures are made.
 */
#include "visual/VisualScene.h"

#include <cmath>

namespace kv::visual {

namespace {
// Screen units a held level drops per block before the new value is compared.
constexpr int kWaveformFall = 3, kSpectrumFall = 6;
constexpr int kRingDiameter = 44;
constexpr int kRingMargin = 80;
constexpr int kRingEvery = 48;  // a pair of rings every this many waveform columns
constexpr std::uint32_t kLineColourBase = 0xAC8000;

int roundHalfEven(float v) { return int(std::nearbyint(v)); }
}  // namespace

// Only grows, with new columns at 0. A window that narrows keeps the levels of the columns beyond
// it for when it widens again.
void VisualScene::ensurePeaks(std::size_t columns) {
  if (peaks_.size() < columns) peaks_.resize(columns, 0);
}

VisualPicture VisualScene::waveform(std::span<const int> d, QSize window, int mainClientWidth,
                                    QSize title) {
  VisualPicture picture;
  picture.size = window;
  picture.titlePoints = kWaveformTitlePoints;
  const int w = window.width(), h = window.height();
  const std::size_t columns = std::min(d.size(), std::size_t(std::max(w, 0)));
  // Sized to the whole width even when d is shorter, so peaks_[48 i] below is in range for every
  // 48 i < w.
  ensurePeaks(std::max(columns, std::size_t(std::max(w, 0))));
  // Ring pairs are a twelfth of the main window apart: a width of 600 gives x = 0, 50, 100, ...
  const float step = float(mainClientWidth) / 12.0f;
  for (std::size_t i = 0; i < columns; ++i) {
    int& level = peaks_[i];
    level -= kWaveformFall;
    if (d[i] > level) level = d[i];
    // With w = 600 and at least 13 values, i = 0..12 pass (48 * 12 = 576), giving 13 pairs.
    if (kRingEvery * i < std::size_t(w)) {
      // The level of column 48 i: for i >= 1 it is updated later in this pass, so it still
      // holds the previous block's.
      const int p = peaks_[kRingEvery * i];
      const int x = roundHalfEven(float(i) * step);
      // The pair is mirrored: as the peak grows, the lower ring rises and the upper ring descends.
      picture.rings.push_back({{x, h - kRingMargin - p}, kRingDiameter / 2});
      picture.rings.push_back({{x, kRingMargin + p}, kRingDiameter / 2});
    }
  }
  // The line's colour follows the block's last value.
  const int v = d.empty() ? 0 : d.back();
  picture.lineColour = kLineColourBase + std::uint32_t(8 * v);
  // last = min(size, w - 1): 128 values in a 600-wide window give 128 points; 1000 values give 599
  // points at x 0..598.
  if (w >= 2 && !d.empty()) {
    const std::size_t last =
        std::min(d.size(), std::size_t(w - 1));  // the last sample is not drawn
    for (std::size_t j = 0; j < last; ++j) picture.line.push_back({int(j), d[j]});
  }
  picture.titleAt = placeAndMoveTitle(window, title);
  return picture;
}

VisualPicture VisualScene::spectrum(std::span<const int> d, QSize window, int mainClientWidth,
                                    QSize title) {
  VisualPicture picture;
  picture.size = window;
  picture.titlePoints = kSpectrumTitlePoints;
  const int h = window.height();
  // One ring per 4 pixels plus one, capped by the bin count: a width of 600 gives 151 rings.
  const std::size_t columns = std::min(d.size(), std::size_t(std::max(window.width() / 4 + 1, 0)));
  ensurePeaks(columns);
  const float step = float(mainClientWidth) / 32.0f;
  for (std::size_t i = 0; i < columns; ++i) {
    int& level = peaks_[i];
    level -= kSpectrumFall;  // no floor: in silence the rings sink out of sight
    if (d[i] > level) level = d[i];
    // A higher level sits nearer the top and is drawn larger: level 60 gives radius 10.
    picture.rings.push_back({{roundHalfEven(float(i) * step), h - level}, level / 6});
  }
  picture.titleAt = placeAndMoveTitle(window, title);
  return picture;
}

QPoint VisualScene::placeAndMoveTitle(QSize window, QSize title) {
  // Centred, then shifted by half the offset: a 400-wide window and a 100-wide title put x at (300
  // + offsetX_) / 2.
  const QPoint at((window.width() + offsetX_ - title.width()) / 2,
                  (window.height() + offsetY_ - title.height()) / 2);
  const int roomX = window.width() - title.width(), roomY = window.height() - title.height();
  // The offset turns back once it reaches the room on either side. With 300 pixels of room it
  // swings between -300 and 300, so x runs from 0 to 300 and the title's right edge just touches
  // the window's. When both tests hold, the second one decides.
  if (roomX <= offsetX_) leftward_ = true;
  if (-roomX >= offsetX_) leftward_ = false;
  offsetX_ += leftward_ ? -3 : 3;
  if (roomY <= offsetY_) upward_ = true;
  if (-roomY >= offsetY_) upward_ = false;
  offsetY_ += upward_ ? -2 : 2;
  return at;
}

}  // namespace kv::visual
