#include "audio/model/AudioEffectsModel.h"

#include "audio/dsp/Presets.h"
#include "settings/SettingKeys.h"

#include <algorithm>

namespace kv::audio {

namespace ae = kv::settings::keys::audio_effects;
using kv::settings::read;
using kv::settings::readAlt;
using kv::settings::write;

namespace {

struct SliderDef {
  std::string_view name;
  int min;
  int max;
};
// clang-format off
constexpr SliderDef kSliders[] = {
  {"AudioTrackBar1", 0, 10000}, {"AudioTrackBar2", 0, 2000}, {"AudioTrackBar3", 0, 2000},
  {"AudioTrackBar4", -800, 800}, {"AudioTrackBar5", -100, 100},
  {"AudioPreTrackBar1", 5000, 25000},
  {"EQTrackBar1", -100, 100}, {"EQTrackBar2", -100, 100}, {"EQTrackBar3", -100, 100},
  {"EQTrackBar4", -100, 100}, {"EQTrackBar5", -100, 100}, {"EQTrackBar6", -100, 100},
  {"EQTrackBar7", -100, 100}, {"EQTrackBar8", -100, 100}, {"EQTrackBar9", -100, 100},
  {"EQTrackBar10", -100, 100},
  {"EchoBar1", 0, 50}, {"EchoBar2", 0, 1000}, {"EchoBar3", 0, 1000},
  {"TonalityBar", 500, 1500},
  {"SRSBar1", 0, 10000}, {"SRSBar2", 2000, 6000}, {"SRSBar3", 0, 1000},
  {"EXBar", 0, 3000},
};
constexpr std::string_view kComboNames[] = {"spSkinComboBox2", "spSkinComboBox3", "spSkinComboBox4",
                                            "spSkinComboBox5", "spSkinComboBox6"};
constexpr std::string_view kSwitchNames[] = {"spSkinSwitch2", "spSkinSwitch3", "spSkinSwitch4",
                                             "spSkinSwitch5", "spSkinSwitch6", "spSkinSwitch7",
                                             "spSkinSwitch8"};
// The five audio sliders by Tag 1..5.
constexpr kv::settings::IntKey kAudioSliderKeys[] = {ae::Tur, ae::High, ae::Low, ae::Sync, ae::Balance};
constexpr kv::settings::IntKey kEchoSliderKeys[] = {ae::EchoFeedback, ae::Left, ae::Right};
constexpr kv::settings::IntKey kSrsSliderKeys[] = {ae::SRS1, ae::SRS2, ae::SRS3};
// clang-format on
static_assert(std::size(kSliders) == std::size_t(Slider::Count));

int sliderOffset(Slider s, Slider first) { return int(s) - int(first); }
bool inRange(Slider s, Slider first, Slider last) {
  return int(s) >= int(first) && int(s) <= int(last);
}
Slider eqSlider(int k) { return Slider(int(Slider::EQTrackBar1) + k); }

}  // namespace

std::string_view objectName(Slider s) { return kSliders[int(s)].name; }
std::string_view objectName(Combo c) { return kComboNames[int(c)]; }
std::string_view objectName(Switch s) { return kSwitchNames[int(s)]; }

AudioEffectsModel::AudioEffectsModel(DspTarget& dsp, AudioEffectsHost& host)
    : dsp_(dsp), host_(host) {
  // A fresh slider sits at 0 held inside its range.
  for (std::size_t i = 0; i < sliders_.size(); ++i)
    sliders_[i] = {kSliders[i].min, kSliders[i].max,
                   std::clamp(0, kSliders[i].min, kSliders[i].max)};
}

// ---------------------------------------------------------------- control rules

void AudioEffectsModel::setSlider(Slider s, int value) {
  SliderState& state = sliders_[int(s)];
  value = std::clamp(value, state.min, state.max);
  if (value == state.value) return;
  state.value = value;
  sliderChanged(s);
}

void AudioEffectsModel::setCombo(Combo c, int index) {
  combos_[int(c)].index = index;
  comboChanged(c);
}

void AudioEffectsModel::setSwitch(Switch s, bool on) {
  switches_[int(s)].on = on;
  switchChanged(s);
}

void AudioEffectsModel::sliderMouseDown(Slider s) {
  if (inRange(s, Slider::AudioTrackBar1, Slider::AudioPreTrackBar1)) dragging_ = true;
}

void AudioEffectsModel::sliderMouseUp(Slider s) {
  if (inRange(s, Slider::AudioTrackBar1, Slider::AudioPreTrackBar1)) {
    dragging_ = false;
  } else if (inRange(s, Slider::EQTrackBar1, Slider::EQTrackBar10)) {
    // The dragged band becomes part of the user preset.
    write(kv::settings::keys::equaliserBand(sliderOffset(s, Slider::EQTrackBar1)), slider(s).value);
    if (combo(Combo::spSkinComboBox5).index != kEqUserPreset)
      setCombo(Combo::spSkinComboBox5, kEqUserPreset);
  }
}

// ---------------------------------------------------------------- change handlers

void AudioEffectsModel::sliderChanged(Slider s) {
  const int value = slider(s).value;
  if (inRange(s, Slider::AudioTrackBar1, Slider::AudioTrackBar5)) {
    write(kAudioSliderKeys[sliderOffset(s, Slider::AudioTrackBar1)], value);
    AudioEffectsUpdate();
  } else if (s == Slider::AudioPreTrackBar1) {
    write(ae::Preamp, value);
    setCombo(Combo::spSkinComboBox4, preampEnvironmentFor(value));
    AudioEffectsUpdate();
  } else if (inRange(s, Slider::EQTrackBar1, Slider::EQTrackBar10)) {
    // The chain expands the slider value onto its run of bands (value x 0.5, ties to even),
    // whether or not the equaliser is on.
    dsp_.set(ParamId::EqBands, value, sliderOffset(s, Slider::EQTrackBar1));
  } else if (inRange(s, Slider::EchoBar1, Slider::EchoBar3)) {
    const int tag = sliderOffset(s, Slider::EchoBar1) + 1;
    write(kEchoSliderKeys[tag - 1], value);
    const bool sync = switchState(Switch::spSkinSwitch4).on;
    if (tag == 2 && sync) setSlider(Slider::EchoBar3, value);
    if (tag == 3 && sync) setSlider(Slider::EchoBar2, value);
    EchoUpdate();
  } else if (s == Slider::TonalityBar) {
    write(ae::Tonality, value);
    TonalityUpdate();
  } else if (inRange(s, Slider::SRSBar1, Slider::SRSBar3)) {
    write(kSrsSliderKeys[sliderOffset(s, Slider::SRSBar1)], value);
    SRSUpdate();
  } else if (s == Slider::EXBar) {
    write(ae::Space, value);
    SPUpdate();
  }
}

void AudioEffectsModel::comboChanged(Combo c) {
  const int index = combo(c).index;
  switch (c) {
    case Combo::spSkinComboBox2: {  // speaker mode
      applySpeakerModeToChain(index, host_.applySpeakerMode(index));
      write(ae::Output, index);
      sliders_[int(Slider::AudioTrackBar1)].visible = index == 7;
      switches_[int(Switch::spSkinSwitch6)].visible = index == 8;
      loadBandpassPage();
      SRSUpdate();
      AudioEffectsUpdate();
      host_.refreshControlStates();
      host_.markSpeakerModeMenus(read(ae::Output));
      break;
    }
    case Combo::spSkinComboBox3:
      host_.showSubPage(index);
      write(ae::PanelID, index);
      break;
    case Combo::spSkinComboBox4:  // pre-amplifier environment
      if (dragging_) break;       // a dragged value stays as dragged
      if (index >= 0 && index < int(kPreampEnvironments.size()))
        setSlider(Slider::AudioPreTrackBar1, kPreampEnvironments[index]);
      write(ae::PreampID, index);
      break;
    case Combo::spSkinComboBox5: {  // equaliser preset
      const bool on = switchState(Switch::spSkinSwitch2).on;
      if (index != 0 && !on) setSwitch(Switch::spSkinSwitch2, true);
      if (index == 0 && on) setSwitch(Switch::spSkinSwitch2, false);
      // Only real rows are written: "User" (19), a stored index beyond the list, or no
      // selection (-1) keep the stored bands.
      if (index >= 0 && index < kEqUserPreset)
        for (int k = 0; k < kEqSliderCount; ++k)
          write(kv::settings::keys::equaliserBand(k), kEqPresets[index].sliders[k]);
      EQUpdate();
      write(ae::PresetID, index);
      if (index > 0 && switchState(Switch::spSkinSwitch2).on) write(ae::RecordEQ, index);
      host_.markPresetMenus(read(ae::PresetID));
      break;
    }
    case Combo::spSkinComboBox6:
      write(ae::EffectID, index);
      SPUpdate();
      break;
    case Combo::Count: break;
  }
}

void AudioEffectsModel::switchChanged(Switch s) {
  const bool on = switchState(s).on;
  switch (s) {
    case Switch::spSkinSwitch2:  // equaliser
      for (int k = 0; k < kEqSliderCount; ++k) sliders_[int(eqSlider(k))].visible = on;
      write(ae::EQON, on);
      if (on) {
        if (combo(Combo::spSkinComboBox5).index == 0)
          setCombo(Combo::spSkinComboBox5, read(ae::RecordEQ));
        EQUpdate();
      } else {
        setCombo(Combo::spSkinComboBox5, 0);
      }
      break;
    case Switch::spSkinSwitch3:
      write(ae::EchoON, on);
      loadEchoPage();
      EchoUpdate();
      break;
    case Switch::spSkinSwitch4: write(ae::SYNC, on); break;
    case Switch::spSkinSwitch5:
      write(ae::TonalityON, on);
      sliders_[int(Slider::TonalityBar)].visible = on;
      TonalityUpdate();
      break;
    case Switch::spSkinSwitch6:
      write(ae::SRSON, on);
      loadBandpassPage();
      SRSUpdate();
      break;
    case Switch::spSkinSwitch7:
      write(ae::SpaceON, on);
      loadSpacePage();
      SPUpdate();
      break;
    case Switch::spSkinSwitch8:
      write(ae::EffectON, on);
      loadSpacePage();
      SPUpdate();
      break;
    case Switch::Count: break;
  }
}

// ---------------------------------------------------------------- sub-page loaders

void AudioEffectsModel::loadEchoPage() {
  const bool on = switchState(Switch::spSkinSwitch3).on;
  for (Slider s : {Slider::EchoBar1, Slider::EchoBar2, Slider::EchoBar3})
    sliders_[int(s)].visible = on;
  setSlider(Slider::EchoBar1, read(ae::EchoFeedback));
  setSlider(Slider::EchoBar2, read(ae::Left));
  setSlider(Slider::EchoBar3, read(ae::Right));
}

void AudioEffectsModel::loadBandpassPage() {
  const SwitchState& sw = switchState(Switch::spSkinSwitch6);
  for (Slider s : {Slider::SRSBar1, Slider::SRSBar2, Slider::SRSBar3})
    sliders_[int(s)].visible = sw.on && sw.visible;
  setSlider(Slider::SRSBar1, readAlt(ae::SRS1));
  setSlider(Slider::SRSBar2, readAlt(ae::SRS2));
  setSlider(Slider::SRSBar3, readAlt(ae::SRS3));
}

void AudioEffectsModel::loadSpacePage() {
  sliders_[int(Slider::EXBar)].visible = switchState(Switch::spSkinSwitch7).on;
  setSlider(Slider::EXBar, read(ae::Space));
  combos_[int(Combo::spSkinComboBox6)].visible = switchState(Switch::spSkinSwitch8).on;
}

// ---------------------------------------------------------------- commands

void AudioEffectsModel::spSkinButton1Click() {
  dragging_ = true;
  const int defaults[] = {5000, 0, 0, 0, 0};
  for (int k = 0; k < 5; ++k) setSlider(Slider(int(Slider::AudioTrackBar1) + k), defaults[k]);
  dragging_ = false;
}

void AudioEffectsModel::AudioPreset_1Click(int tag) { setCombo(Combo::spSkinComboBox5, tag); }
void AudioEffectsModel::AudioMode_1Click(int tag) { setCombo(Combo::spSkinComboBox2, tag); }

void AudioEffectsModel::setChannelMix(ChannelMix mix) {
  mix_ = mix;
  for (int i = 0; i < kMaxChannels; ++i) dsp_.set(ParamId::ChannelOrder, i, i);
  if (mix == ChannelMix::LeftMix) {
    dsp_.set(ParamId::ChannelOrder, 1, 0);
    dsp_.set(ParamId::ChannelOrder, 1, 1);
  } else if (mix == ChannelMix::RightMix) {
    dsp_.set(ParamId::ChannelOrder, 0, 1);
    dsp_.set(ParamId::ChannelOrder, 0, 0);
  }
}

// ---------------------------------------------------------------- update operations

void AudioEffectsModel::AudioEffectsUpdate() {
  const int tur = read(ae::Tur);
  dsp_.set(ParamId::SurroundEnabled, tur > 1000 && read(ae::Output) == 7);
  dsp_.set(ParamId::SurroundVolume, tur);
  const int high = read(ae::High), low = read(ae::Low);
  dsp_.set(ParamId::TrebleEnabled, high > 100);
  dsp_.set(ParamId::Treble, high);
  dsp_.set(ParamId::BassEnabled, low > 100);
  dsp_.set(ParamId::Bass, low);
  dsp_.set(ParamId::Delay, read(ae::Sync));
  host_.setBalance(read(ae::Balance));
  const int preamp = read(ae::Preamp);
  dsp_.set(ParamId::Preamp, host_.sourceIsDvd() ? preamp : preamp - 3000);
  host_.refreshVolumeDisplay();
}

void AudioEffectsModel::EQUpdate() {
  dsp_.set(ParamId::EqEnabled, read(ae::EQON));
  for (int k = 0; k < kEqSliderCount; ++k)
    setSlider(eqSlider(k), read(kv::settings::keys::equaliserBand(k)));
}

void AudioEffectsModel::EchoUpdate() {
  dsp_.set(ParamId::EchoEnabled, read(ae::EchoON));
  dsp_.set(ParamId::EchoFeedback, read(ae::EchoFeedback));
  dsp_.set(ParamId::EchoLeft, read(ae::Left));
  dsp_.set(ParamId::EchoRight, read(ae::Right));
}

void AudioEffectsModel::TonalityUpdate() {
  dsp_.set(ParamId::TonalityEnabled, read(ae::TonalityON));
  dsp_.set(ParamId::Tonality, read(ae::Tonality));
}

void AudioEffectsModel::SPUpdate() {
  dsp_.set(ParamId::SpaceEnabled, read(ae::SpaceON));
  dsp_.set(ParamId::Space, read(ae::Space));
  dsp_.set(ParamId::EnvironmentEnabled, read(ae::EffectON));
  // A hand-edited index outside the thirty rows keeps the current environment.
  const int environment = read(ae::EffectID);
  if (environment >= 0 && environment < kEnvironmentCount)
    dsp_.set(ParamId::Environment, environment);
}

void AudioEffectsModel::SRSUpdate() {
  const bool on = read(ae::SRSON);
  dsp_.set(ParamId::SurroundEnabled, on);
  dsp_.set(ParamId::BandpassEnabled, on);
  dsp_.set(ParamId::SurroundVolume, read(ae::SRS1));
  dsp_.set(ParamId::BandpassHigh, float(read(ae::SRS2)));
  dsp_.set(ParamId::BandpassLow, float(1000 - read(ae::SRS3)));
}

void AudioEffectsModel::applySpeakerModeToChain(int mode, bool configured) {
  const auto row = speakerMode(mode);
  if (!row) return;
  if (!configured) {
    if (row->invertChannel0) dsp_.set(ParamId::PhaseInvert, 1);
    return;
  }
  dsp_.set(ParamId::PhaseInvert, row->invertChannel0 ? 1 : 0);
  if (row->surround == SpeakerMode::Surround::Off)
    dsp_.set(ParamId::SurroundVolume, 0);
  else if (row->surround == SpeakerMode::Surround::FromTur)
    dsp_.set(ParamId::SurroundVolume, read(ae::Tur));
}

void AudioEffectsModel::applyAtStartup() {
  applySpeakerModeToChain(read(ae::Output));
  AudioEffectsUpdate();
  EQUpdate();
  EchoUpdate();
  TonalityUpdate();
  SPUpdate();
}

void AudioEffectsModel::AudioEffectsScan() {
  if (!loadPending_) return;
  setCombo(Combo::spSkinComboBox2, readAlt(ae::Output));
  setCombo(Combo::spSkinComboBox3, read(ae::PanelID));
  setCombo(Combo::spSkinComboBox6, 0);  // the stored environment is not restored
  for (int k = 0; k < 5; ++k)
    setSlider(Slider(int(Slider::AudioTrackBar1) + k), read(kAudioSliderKeys[k]));
  setSlider(Slider::AudioPreTrackBar1, read(ae::Preamp));
  setCombo(Combo::spSkinComboBox4, read(ae::PreampID));
  setCombo(Combo::spSkinComboBox5, read(ae::PresetID));
  setSwitch(Switch::spSkinSwitch2, readAlt(ae::EQON));
  setSwitch(Switch::spSkinSwitch3, read(ae::EchoON));
  setSwitch(Switch::spSkinSwitch4, read(ae::SYNC));
  loadEchoPage();
  setSwitch(Switch::spSkinSwitch5, read(ae::TonalityON));
  setSlider(Slider::TonalityBar, read(ae::Tonality));
  setSwitch(Switch::spSkinSwitch6, read(ae::SRSON) && combo(Combo::spSkinComboBox2).index == 8);
  setSwitch(Switch::spSkinSwitch7, read(ae::SpaceON));
  setSwitch(Switch::spSkinSwitch8, read(ae::EffectON));
  loadSpacePage();
  loadPending_ = false;
}

}  // namespace kv::audio
