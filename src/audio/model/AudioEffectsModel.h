#pragma once
// The audio-effects page as a model: the state of its sliders, combo boxes and switches, the
// change handlers that tie them to the settings store, and the apply operations that push the
// stored settings into the chain. The widgets bind to this model later; they only forward user
// actions (setSlider, setCombo, setSwitch, mouse down/up), show the state and follow the
// signals.
//
// Control rules the handlers depend on: a slider clamps the value to its range and fires its
// change handler only when the value changes; a combo box and a switch fire theirs whenever a
// value is set, even the same one.
//
// Runs on the user-interface thread only.

#include "audio/model/DspTarget.h"
#include "audio/model/SpeakerModes.h"

#include <QObject>

#include <array>
#include <functional>
#include <string_view>

namespace kv::audio {

// Each control is named for what it sets; objectName() gives the name its widget carries.
enum class Slider {
  // The audio sliders; the 3D surround volume shows in speaker mode 7 only.
  Surround,
  Treble,
  Bass,
  Delay,  // the sound against the picture, ms
  Balance,
  Preamp,
  // The equaliser, lowest band first.
  EqBand1,
  EqBand2,
  EqBand3,
  EqBand4,
  EqBand5,
  EqBand6,
  EqBand7,
  EqBand8,
  EqBand9,
  EqBand10,
  // Echo: feedback in percent, the delays in ms.
  EchoFeedback,
  EchoLeft,
  EchoRight,
  Pitch,  // permille of the original pitch
  // Band-pass widening: its 3D surround volume and the band's corners; the low corner lies at
  // 1000 Hz minus the value, so a higher value widens the band.
  WideningSurround,
  WideningHighCorner,
  WideningLowCorner,
  Space,  // the virtual space's decay, ms
  Count
};

enum class Combo {
  SpeakerMode,
  SubPage,
  PreampEnvironment,  // quiet, normal, noisy
  EqualizerPreset,    // a row of kEqPresets, or kEqUserPreset for the stored bands
  EnvironmentReverb,  // a row of kEnvironmentRows
  Count
};

enum class Switch {
  Equalizer,
  Echo,
  EchoSync,  // the left and right echo delays move together
  Pitch,
  BandpassWidening,  // shows in speaker mode 8 only
  Space,             // the virtual space
  Environment,       // the environment reverb
  Count
};

struct SliderState {
  int min;
  int max;
  int value;
  bool visible = true;
};
struct ComboState {
  int index = -1;
  bool visible = true;
};
struct SwitchState {
  bool on = false;
  bool visible = true;
};

std::string_view objectName(Slider s);
std::string_view objectName(Combo c);
std::string_view objectName(Switch s);

// The player's audio output, where the page reaches beyond the chain.
class AudioOutputControl {
 public:
  virtual ~AudioOutputControl() = default;
  virtual void setBalance(int balance) = 0;  // -100 (left) .. 100 (right)
  // Writes the decoder configuration and restarts a playing source; false when the
  // configuration could not be written.
  virtual bool applySpeakerMode(int mode) = 0;
};

class AudioEffectsModel : public QObject {
  Q_OBJECT

 public:
  // `sourceIsDvd` tells whether a DVD disc or DVD folder is playing.
  AudioEffectsModel(DspTarget& dsp, AudioOutputControl& output, std::function<bool()> sourceIsDvd,
                    QObject* parent = nullptr);

  // --- controls, as the widgets drive them
  void setSlider(Slider s, int value);
  void setCombo(Combo c, int index);
  void setSwitch(Switch s, bool on);
  void sliderMouseDown(Slider s);
  void sliderMouseUp(Slider s);
  const SliderState& slider(Slider s) const { return sliders_[int(s)]; }
  const ComboState& combo(Combo c) const { return combos_[int(c)]; }
  const SwitchState& switchState(Switch s) const { return switches_[int(s)]; }
  bool dragging() const { return dragging_; }

  // --- commands
  void resetAudioSliders();                // Surround .. Balance back to 5000, 0, 0, 0, 0
  void selectEqualizerPreset(int preset);  // the preset menus
  void selectSpeakerMode(int mode);        // the speaker-mode menus
  void setChannelMix(ChannelMix mix);      // normal / left mix / right mix
  ChannelMix channelMix() const { return mix_; }

  // --- settings -> chain
  void applyAudioSliders();  // 3D surround, treble, bass, delay, balance, pre-amplifier
  void applyEqualizer();
  void applyEcho();
  void applyPitch();
  void applyReverbs();   // virtual space and environment
  void applyWidening();  // band-pass widening with its 3D surround
  // The chain part of a speaker-mode change (phase inverter, 3D surround volume). When the
  // decoder configuration could not be written, both keep their settings, except that mode 9
  // switches the inverter on regardless.
  void applySpeakerModeToChain(int mode, bool configured = true);

  // Start-up: the apply operations in their start-up order (the speaker mode first).
  void applyAtStartup();
  // Loads the page from the settings when a load is pending (set at construction and by a
  // skin or language change), then clears the request.
  void requestLoad() { loadPending_ = true; }
  void loadPage();

 signals:
  void controlStatesChanged();       // the speaker mode changed what the player offers
  void speakerModeMarked(int mode);  // the speaker-mode menus check this mode
  void presetMarked(int presetId);   // the preset menus check this preset
  void subPageShown(int index);      // the page shows this sub-page
  void volumeDisplayChanged();       // the control panel redraws its volume

 private:
  void sliderChanged(Slider s);
  void comboChanged(Combo c);
  void switchChanged(Switch s);
  void loadEchoPage();
  void loadWideningPage();
  void loadSpacePage();

  DspTarget& dsp_;
  AudioOutputControl& output_;
  std::function<bool()> sourceIsDvd_;
  std::array<SliderState, std::size_t(Slider::Count)> sliders_;
  std::array<ComboState, std::size_t(Combo::Count)> combos_{};
  std::array<SwitchState, std::size_t(Switch::Count)> switches_{};
  bool dragging_ = false;
  bool loadPending_ = true;
  ChannelMix mix_ = ChannelMix::Normal;
};

}  // namespace kv::audio
