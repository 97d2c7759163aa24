#pragma once
// The audio-effects page of the side panel (page 4): a view over AudioEffectsModel. Every
// control carries the objectName the model gives it; what the user does goes to the model (a
// slider's value and its mouse press and release, a combo's choice, a switch), and after each
// action the page shows the model's state again (values, and which controls show). Above the
// sub-pages: the speaker-mode combo, the five audio sliders and the reset button; the sub-page
// combo picks equaliser and DSP, echo and pitch, band-pass widening, or virtual space.

#include "audio/model/AudioEffectsModel.h"

#include <QWidget>

#include <array>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QStackedWidget;

namespace kv::lang {
class LanguagePack;
}

namespace kv::audio {

class AudioEffectsPage : public QWidget {
  Q_OBJECT
 public:
  // `runControl` runs a control of the command registry (the channel buttons' menu items).
  AudioEffectsPage(AudioEffectsModel& model, std::function<void(const QString&)> runControl,
                   QWidget* parent = nullptr);

  // Captions, list entries and hints from the language pack; the lists keep their choice.
  void applyTexts(const lang::LanguagePack& pack);
  // Shows the model's state in the controls.
  void showModel();
  // The channel buttons show the mix (one of them down).
  void showChannelMix(ChannelMix mix);
  // The passthrough option's box (the feature wires it).
  QCheckBox* passthroughBox() const { return passthrough_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSlider* makeSlider(Slider s, Qt::Orientation orientation);
  QComboBox* makeCombo(Combo c);
  QCheckBox* makeSwitch(Switch s);
  QLabel* makeLabel(int line);

  AudioEffectsModel& model_;
  std::function<void(const QString&)> runControl_;
  std::array<QSlider*, std::size_t(Slider::Count)> sliders_{};
  std::array<QLabel*, std::size_t(Slider::Count)> sliderLabels_{};
  std::array<QComboBox*, std::size_t(Combo::Count)> combos_{};
  std::array<QCheckBox*, std::size_t(Switch::Count)> switches_{};
  std::array<QPushButton*, 3> channelButtons_{};
  QPushButton* reset_ = nullptr;
  QStackedWidget* subPages_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QCheckBox* passthrough_ = nullptr;
  std::vector<std::pair<QWidget*, int>> lineTexts_;  // captions by language line
  bool showing_ = false;
};

}  // namespace kv::audio
