#pragma once
// The audio-effects page as a model: the state of its sliders, combo boxes and switches, the
// change handlers that tie them to the settings store, and the update operations that push the
// stored settings into the chain. The widgets bind to this model later; they only forward user
// actions (setSlider, setCombo, setSwitch, mouse down/up) and show the state.
//
// Control rules the handlers depend on: a slider clamps the value to its range and fires its
// change handler only when the value changes; a combo box and a switch fire theirs whenever a
// value is set, even the same one.
//
// Runs on the user-interface thread only.

#include "audio/model/DspTarget.h"
#include "audio/model/SpeakerModes.h"

#include <array>
#include <functional>
#include <string_view>

namespace kv::audio {

enum class Slider {
  AudioTrackBar1,
  AudioTrackBar2,
  AudioTrackBar3,
  AudioTrackBar4,
  AudioTrackBar5,
  AudioPreTrackBar1,
  EQTrackBar1,
  EQTrackBar2,
  EQTrackBar3,
  EQTrackBar4,
  EQTrackBar5,
  EQTrackBar6,
  EQTrackBar7,
  EQTrackBar8,
  EQTrackBar9,
  EQTrackBar10,
  EchoBar1,
  EchoBar2,
  EchoBar3,
  TonalityBar,
  SRSBar1,
  SRSBar2,
  SRSBar3,
  EXBar,
  Count
};

enum class Combo {
  spSkinComboBox2,  // speaker mode
  spSkinComboBox3,  // sub-page
  spSkinComboBox4,  // pre-amplifier environment
  spSkinComboBox5,  // equaliser preset
  spSkinComboBox6,  // environment reverb
  Count
};

enum class Switch {
  spSkinSwitch2,  // equaliser
  spSkinSwitch3,  // echo
  spSkinSwitch4,  // echo sync
  spSkinSwitch5,  // pitch
  spSkinSwitch6,  // band-pass widening
  spSkinSwitch7,  // virtual space
  spSkinSwitch8,  // environment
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

// What the page needs from the rest of the player.
class AudioEffectsHost {
 public:
  virtual ~AudioEffectsHost() = default;
  virtual bool sourceIsDvd() const { return false; }  // DVD disc or DVD folder playing
  virtual void setBalance(int /*balance*/) {}         // volume controller
  virtual void refreshVolumeDisplay() {}              // control panel
  // Writes the decoder configuration and restarts a playing source; false when the
  // configuration could not be written.
  virtual bool applySpeakerMode(int /*mode*/) { return true; }
  virtual void refreshControlStates() {}
  virtual void markSpeakerModeMenus(int /*mode*/) {}
  virtual void markPresetMenus(int /*presetId*/) {}
  virtual void showSubPage(int /*index*/) {}
};

class AudioEffectsModel {
 public:
  AudioEffectsModel(DspTarget& dsp, AudioEffectsHost& host);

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
  void spSkinButton1Click();           // reset the five audio sliders
  void AudioPreset_1Click(int tag);    // preset menu item (Tag = preset index)
  void AudioMode_1Click(int tag);      // speaker-mode menu item
  void setChannelMix(ChannelMix mix);  // normal / left mix / right mix
  ChannelMix channelMix() const { return mix_; }

  // --- update operations: settings -> chain
  void AudioEffectsUpdate();
  void EQUpdate();
  void EchoUpdate();
  void TonalityUpdate();
  void SPUpdate();
  void SRSUpdate();
  // The chain part of a speaker-mode change (phase inverter, 3D surround volume). When the
  // decoder configuration could not be written, both keep their settings, except that mode 9
  // switches the inverter on regardless.
  void applySpeakerModeToChain(int mode, bool configured = true);

  // Start-up: the update operations in their start-up order (the speaker mode first).
  void applyAtStartup();
  // Loads the page from the settings when a load is pending (set at construction and by a
  // skin or language change), then clears the request.
  void requestLoad() { loadPending_ = true; }
  void AudioEffectsScan();

 private:
  void sliderChanged(Slider s);
  void comboChanged(Combo c);
  void switchChanged(Switch s);
  void loadEchoPage();
  void loadBandpassPage();
  void loadSpacePage();

  DspTarget& dsp_;
  AudioEffectsHost& host_;
  std::array<SliderState, std::size_t(Slider::Count)> sliders_;
  std::array<ComboState, std::size_t(Combo::Count)> combos_{};
  std::array<SwitchState, std::size_t(Switch::Count)> switches_{};
  bool dragging_ = false;
  bool loadPending_ = true;
  ChannelMix mix_ = ChannelMix::Normal;
};

}  // namespace kv::audio
