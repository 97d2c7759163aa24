#pragma once
// The side panel's video page: the preset box (`spSkinComboBox1`, seven presets), the colour
// sliders (`VideoTrackBar1` .. `4`: brightness, contrast, saturation, hue), the digital zoom
// (`VideoTrackBar5`), the flip switch (`spSkinSwitch1`), and the OSD's corner (`OSDPanel1` ..
// `4` with their pictures `OSDImage1` .. `4`, the chosen one in the skin's panel colour) and
// colour (`OSDFont`). The page shows the core's VideoDisplay and hands it what the user does;
// it is loaded again each time it is shown.

#include "core/PlayerCore.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;

namespace kv::video {

class VideoEffectsPage : public QWidget {
  Q_OBJECT
 public:
  explicit VideoEffectsPage(core::PlayerCore& core, QWidget* parent = nullptr);

  QSlider* slider(int number) const { return sliders_[std::size_t(number - 1)]; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyTexts();
  void showValues();
  void showCorner();
  void chooseOsdColour();

  core::PlayerCore& core_;
  QComboBox* presets_;
  std::array<QSlider*, 5> sliders_{};
  std::array<QLabel*, 6> labels_{};
  QCheckBox* flip_;
  std::array<QFrame*, 4> corners_{};
  QPushButton* osdColour_ = nullptr;
  bool showing_ = false;  // the page is being set from the display: no echo back
};

}  // namespace kv::video
