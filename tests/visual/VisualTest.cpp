// The visualisation's analyses and scene: where a tone shows in the spectrum, the waveform's
// scale, the held levels, the rings' places, the title's drift and its turns at the edges.
#include "visual/VisualAnalysis.h"
#include "visual/VisualScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kv::visual {
namespace {

std::vector<float> sine(double cyclesPerSample, int count, double amplitude = 0.8) {
  std::vector<float> s(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    s[std::size_t(i)] = float(amplitude * std::sin(2 * std::numbers::pi * cyclesPerSample * i));
  return s;
}

TEST(VisualAnalysis, KindsChannelsAndTheWaveformsScale) {
  EXPECT_EQ(visualKindOf(1), VisualKind::Waveform);
  EXPECT_EQ(visualKindOf(3), VisualKind::Spectrum);
  for (int none : {0, 2, 7, -1}) EXPECT_EQ(visualKindOf(none), VisualKind::None);
  EXPECT_EQ(mixChannels(std::vector<float>{1, -1, 0.5f, 0.5f}, 2), (std::vector<float>{0, 0.5f}));
  EXPECT_TRUE(mixChannels(std::vector<float>{1, 2}, 0).empty());

  Waveform w;
  w.numSamples = 3;
  const std::vector<float> block{-1, 0, 1, 0.5f};
  // The first block of a run is scaled with MaxY 0: all zero, along the top edge.
  EXPECT_EQ(w.analyse(block), (std::vector<int>{0, 0, 0}));
  w.maxY = 200;
  EXPECT_EQ(w.analyse(block), (std::vector<int>{0, 100, 200}));
}

TEST(VisualAnalysis, AToneStandsOutInItsBin) {
  Spectrum s;
  s.maxY = 300;
  const std::vector<int> bins = s.analyse(sine(64.0 / Spectrum::kFftSize, Spectrum::kFftSize));
  ASSERT_EQ(bins.size(), std::size_t(Spectrum::kBins));
  const auto loudest = std::max_element(bins.begin(), bins.end());
  EXPECT_EQ(loudest - bins.begin(), 64);
  EXPECT_GT(*loudest, 250);
  EXPECT_LT(bins[200], *loudest / 3);
  // Silence maps below MinY; a short block is padded with silence, not read past.
  const std::vector<int> quiet = s.analyse(std::vector<float>(10, 0.0f));
  EXPECT_LT(*std::max_element(quiet.begin(), quiet.end()), 0);
}

TEST(VisualScene, WaveformRingsLineAndHeldLevels) {
  VisualScene scene;
  const QSize window(100, 300);
  std::vector<int> d(100, 150);
  d[48] = 200;
  const VisualPicture first = scene.waveform(d, window, 120, {20, 10});
  // Rings for columns 0, 1, 2 (48 i < 100), every 120 / 12 = 10 pixels, 22 in radius; column
  // 48's level is read before this pass reaches it: 0 from the start for i = 1.
  ASSERT_EQ(first.rings.size(), 6u);
  EXPECT_EQ(first.rings[0], (Ring{{0, 300 - 80 - 150}, 22}));
  EXPECT_EQ(first.rings[1], (Ring{{0, 80 + 150}, 22}));
  EXPECT_EQ(first.rings[2], (Ring{{10, 300 - 80 - 0}, 22}));
  EXPECT_EQ(first.line.size(), 99u);  // the last sample is not drawn
  EXPECT_EQ(first.lineColour, 0xAC8000u + 8 * 150);
  // Held levels fall by 3 a block and jump to a louder value.
  std::vector<int> quieter(100, 0);
  const VisualPicture second = scene.waveform(quieter, window, 120, {20, 10});
  EXPECT_EQ(scene.peak(0), 147);
  EXPECT_EQ(second.rings[2].centre.y(), 300 - 80 - 200);  // column 48's level now
  // A window one pixel wide: one column, no line.
  EXPECT_TRUE(scene.waveform(d, QSize(1, 300), 120, {20, 10}).line.empty());
}

TEST(VisualScene, SpectrumLevelsFallWithoutAFloor) {
  VisualScene scene;
  std::vector<int> bins(512, 0);
  bins[0] = 60;
  const VisualPicture first = scene.spectrum(bins, QSize(40, 200), 320, {10, 10});
  ASSERT_EQ(first.rings.size(), 11u);  // columns 0 .. 40 / 4
  EXPECT_EQ(first.rings[0], (Ring{{0, 140}, 10}));
  EXPECT_EQ(first.rings[1].centre, QPoint(10, 200));
  // Silence: bins below the scale's bottom.
  for (int i = 0; i < 20; ++i)
    scene.spectrum(std::vector<int>(512, -500), QSize(40, 200), 320, {10, 10});
  EXPECT_EQ(scene.peak(0), 60 - 20 * 6);  // sunk below the bottom edge
  bins[0] = 30;
  scene.spectrum(bins, QSize(40, 200), 320, {10, 10});
  EXPECT_EQ(scene.peak(0), 30);
}

TEST(VisualScene, TheTitleDriftsAndTurnsAtTheEdges) {
  VisualScene scene;
  const std::vector<int> d(10, 0);
  const QSize window(100, 50);
  // Centred first, then 1.5 pixels right and 1 down a block.
  EXPECT_EQ(scene.waveform(d, window, 100, {40, 10}).titleAt, QPoint(30, 20));
  EXPECT_EQ(scene.waveform(d, window, 100, {40, 10}).titleAt, QPoint(31, 21));
  EXPECT_EQ(scene.waveform(d, window, 100, {40, 10}).titleAt, QPoint(33, 22));
  // A title as wide as the window: the offset goes 0, 3, 0, 3 ...
  VisualScene exact;
  std::vector<int> offsets;
  for (int i = 0; i < 4; ++i) {
    exact.waveform(d, window, 100, {100, 10});
    offsets.push_back(exact.titleOffset().x());
  }
  EXPECT_EQ(offsets, (std::vector<int>{3, 0, 3, 0}));
  // It turns at the right edge: the offset never passes the room there is.
  VisualScene bouncing;
  int most = 0;
  for (int i = 0; i < 200; ++i) {
    bouncing.waveform(d, window, 100, {40, 10});
    most = std::max(most, bouncing.titleOffset().x());
  }
  EXPECT_LE(most, 60 + 3);
  EXPECT_GE(most, 60);
}

}  // namespace
}  // namespace kv::visual
