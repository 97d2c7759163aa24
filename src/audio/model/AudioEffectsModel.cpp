/*
 * Keeps the audio-effects page's control state and ties it to the settings store and the DSP
 * chain. The tables below give each slider, combo and switch its widget objectName, and give each
 * slider its range. A control setter stores the new value and runs that control's change handler.
 * The handler writes the value to the settings and calls an apply function, which reads the
 * settings back and pushes them to the DspTarget or the output, so the write must come first.
 * Handlers call setters on other controls, and each cascade stops because a setter stores the
 * value before its handler runs. The dragging_ flag stops the pre-amplifier combo from snapping a
 * dragged preamp value.
 */
#include "audio/model/AudioEffectsModel.h"

#include "audio/dsp/Presets.h"
#include "settings/SettingKeys.h"

#include <algorithm>
#include <utility>

namespace kv::audio {

namespace ae = kv::settings::keys::audio_effects;
using kv::settings::read;
using kv::settings::readAlt;
using kv::settings::write;

namespace {

// Our name for each control beside the objectName its widget carries, in enumerator order.
struct SliderDef {
  Slider id;
  std::string_view objectName;
  // min and max are copied into each SliderState at construction, and every setSlider value is
  // clamped to them.
  int min;
  int max;
};
template <class E>
struct NamedControl {
  E id;
  std::string_view objectName;
};
// clang-format off
constexpr SliderDef kSliders[] = {
  {Slider::Surround,           "AudioTrackBar1",    0,     10000},
  {Slider::Treble,             "AudioTrackBar2",    0,     2000},
  {Slider::Bass,               "AudioTrackBar3",    0,     2000},
  {Slider::Delay,              "AudioTrackBar4",    -800,  800},
  {Slider::Balance,            "AudioTrackBar5",    -100,  100},
  {Slider::Preamp,             "AudioPreTrackBar1", 5000,  25000},
  {Slider::EqBand1,            "EQTrackBar1",       -100,  100},
  {Slider::EqBand2,            "EQTrackBar2",       -100,  100},
  {Slider::EqBand3,            "EQTrackBar3",       -100,  100},
  {Slider::EqBand4,            "EQTrackBar4",       -100,  100},
  {Slider::EqBand5,            "EQTrackBar5",       -100,  100},
  {Slider::EqBand6,            "EQTrackBar6",       -100,  100},
  {Slider::EqBand7,            "EQTrackBar7",       -100,  100},
  {Slider::EqBand8,            "EQTrackBar8",       -100,  100},
  {Slider::EqBand9,            "EQTrackBar9",       -100,  100},
  {Slider::EqBand10,           "EQTrackBar10",      -100,  100},
  {Slider::EchoFeedback,       "EchoBar1",          0,     50},
  {Slider::EchoLeft,           "EchoBar2",          0,     1000},
  {Slider::EchoRight,          "EchoBar3",          0,     1000},
  {Slider::Pitch,              "TonalityBar",       500,   1500},
  {Slider::WideningSurround,   "SRSBar1",           0,     10000},
  {Slider::WideningHighCorner, "SRSBar2",           2000,  6000},
  {Slider::WideningLowCorner,  "SRSBar3",           0,     1000},
  {Slider::Space,              "EXBar",             0,     3000},
};
constexpr NamedControl<Combo> kCombos[] = {
  {Combo::SpeakerMode,       "spSkinComboBox2"},
  {Combo::SubPage,           "spSkinComboBox3"},
  {Combo::PreampEnvironment, "spSkinComboBox4"},
  {Combo::EqualizerPreset,   "spSkinComboBox5"},
  {Combo::EnvironmentReverb, "spSkinComboBox6"},
};
constexpr NamedControl<Switch> kSwitches[] = {
  {Switch::Equalizer,        "spSkinSwitch2"},
  {Switch::Echo,             "spSkinSwitch3"},
  {Switch::EchoSync,         "spSkinSwitch4"},
  {Switch::Pitch,            "spSkinSwitch5"},
  {Switch::BandpassWidening, "spSkinSwitch6"},
  {Switch::Space,            "spSkinSwitch7"},
  {Switch::Environment,      "spSkinSwitch8"},
};
// Surround .. Balance in order.
constexpr kv::settings::IntKey kAudioSliderKeys[] = {ae::Tur, ae::High, ae::Low, ae::Sync, ae::Balance};
// Indexed by sliderOffset from EchoFeedback, so the order must match EchoFeedback, EchoLeft,
// EchoRight.
constexpr kv::settings::IntKey kEchoSliderKeys[] = {ae::EchoFeedback, ae::Left, ae::Right};
// Indexed by sliderOffset from WideningSurround, so the order must match the three widening
// sliders.
constexpr kv::settings::IntKey kWideningSliderKeys[] = {ae::SRS1, ae::SRS2, ae::SRS3};
// clang-format on

// A table row per enumerator, each at its enumerator's index.
template <class Row, std::size_t N>
constexpr bool rowPerEnumerator(const Row (&rows)[N], auto count) {
  // A table with a row missing or extra fails here, before the index check runs.
  if (N != std::size_t(count)) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (std::size_t(rows[i].id) != i) return false;
  return true;
}
// objectName() and the constructor index kSliders by int(enumerator), so adding an enumerator
// without its row in the right place stops compilation here.
static_assert(rowPerEnumerator(kSliders, Slider::Count));
static_assert(rowPerEnumerator(kCombos, Combo::Count));
static_assert(rowPerEnumerator(kSwitches, Switch::Count));

// For example, EqBand3 against EqBand1 gives 2, the band's settings key index and its chain index.
int sliderOffset(Slider s, Slider first) { return int(s) - int(first); }
// Both ends are inclusive, so inRange(Preamp, Surround, Preamp) is true.
bool inRange(Slider s, Slider first, Slider last) {
  return int(s) >= int(first) && int(s) <= int(last);
}
// k counts from 0, so eqSlider(0) is EqBand1 and eqSlider(9) is EqBand10.
Slider eqSlider(int k) { return Slider(int(Slider::EqBand1) + k); }

}  // namespace

// The argument must be a real control; Count has no row.
std::string_view objectName(Slider s) { return kSliders[int(s)].objectName; }
std::string_view objectName(Combo c) { return kCombos[int(c)].objectName; }
std::string_view objectName(Switch s) { return kSwitches[int(s)].objectName; }

// Clamping 0 into each range puts Preamp at 5000, Pitch at 500 and WideningHighCorner at 2000, and
// leaves Delay and the equaliser bands at 0. Combos start with no selection (-1) and switches
// start off.
AudioEffectsModel::AudioEffectsModel(DspTarget& dsp, AudioOutputControl& output,
                                     std::function<bool()> sourceIsDvd, QObject* parent)
    : QObject(parent), dsp_(dsp), output_(output), sourceIsDvd_(std::move(sourceIsDvd)) {
  // A fresh slider sits at 0 held inside its range.
  for (std::size_t i = 0; i < sliders_.size(); ++i)
    sliders_[i] = {kSliders[i].min, kSliders[i].max,
                   std::clamp(0, kSliders[i].min, kSliders[i].max)};
}

// ---------------------------------------------------------------- control rules

void AudioEffectsModel::setSlider(Slider s, int value) {
  SliderState& state = sliders_[int(s)];
  // For example, Balance set to 150 is stored as 100.
  value = std::clamp(value, state.min, state.max);
  // This early return ends the echo-sync mirroring. Each mirrored slider sets the first one back
  // to the value it already holds, so no third change follows.
  if (value == state.value) return;
  state.value = value;
  sliderChanged(s);
}

void AudioEffectsModel::setCombo(Combo c, int index) {
  // The index is stored without a range check; comboChanged checks the range for each combo.
  combos_[int(c)].index = index;
  comboChanged(c);
}

void AudioEffectsModel::setSwitch(Switch s, bool on) {
  switches_[int(s)].on = on;
  switchChanged(s);
}

void AudioEffectsModel::sliderMouseDown(Slider s) {
  // Only the audio sliders and the preamp start a drag. The equaliser, echo and other sliders
  // leave dragging_ unchanged.
  if (inRange(s, Slider::Surround, Slider::Preamp)) dragging_ = true;
}

void AudioEffectsModel::sliderMouseUp(Slider s) {
  if (inRange(s, Slider::Surround, Slider::Preamp)) {
    dragging_ = false;
  } else if (inRange(s, Slider::EqBand1, Slider::EqBand10)) {
    // The dragged band becomes part of the user preset.
    write(kv::settings::keys::equaliserBand(sliderOffset(s, Slider::EqBand1)), slider(s).value);
    // The preset handler runs on every setCombo, so this check avoids another pass when the preset
    // is already User.
    if (combo(Combo::EqualizerPreset).index != kEqUserPreset)
      setCombo(Combo::EqualizerPreset, kEqUserPreset);
  }
}

// ---------------------------------------------------------------- change handlers

void AudioEffectsModel::sliderChanged(Slider s) {
  const int value = slider(s).value;
  if (inRange(s, Slider::Surround, Slider::Balance)) {
    // The key is written before the apply, because applyAudioSliders reads its values from the
    // settings and not from the sliders.
    write(kAudioSliderKeys[sliderOffset(s, Slider::Surround)], value);
    applyAudioSliders();
  } else if (s == Slider::Preamp) {
    write(ae::Preamp, value);
    // While dragging_ is set, this combo update leaves the slider alone. Otherwise the combo
    // handler sets the slider to the chosen environment's preset level.
    setCombo(Combo::PreampEnvironment, preampEnvironmentFor(value));
    applyAudioSliders();
  } else if (inRange(s, Slider::EqBand1, Slider::EqBand10)) {
    // The chain expands the slider value onto its run of bands (value x 0.5, ties to even),
    // whether or not the equaliser is on.
    dsp_.set(ParamId::EqBands, value, sliderOffset(s, Slider::EqBand1));
  } else if (inRange(s, Slider::EchoFeedback, Slider::EchoRight)) {
    // EchoFeedback, EchoLeft and EchoRight map to offsets 0, 1 and 2.
    write(kEchoSliderKeys[sliderOffset(s, Slider::EchoFeedback)], value);
    const bool sync = switchState(Switch::EchoSync).on;
    // The mirrored setSlider runs its own sliderChanged, which writes the other key and calls
    // applyEcho. applyEcho therefore runs twice for one synced move.
    if (s == Slider::EchoLeft && sync) setSlider(Slider::EchoRight, value);
    if (s == Slider::EchoRight && sync) setSlider(Slider::EchoLeft, value);
    applyEcho();
  } else if (s == Slider::Pitch) {
    write(ae::Tonality, value);
    applyPitch();
  } else if (inRange(s, Slider::WideningSurround, Slider::WideningLowCorner)) {
    write(kWideningSliderKeys[sliderOffset(s, Slider::WideningSurround)], value);
    applyWidening();
  } else if (s == Slider::Space) {
    write(ae::Space, value);
    applyReverbs();
  }
}

void AudioEffectsModel::comboChanged(Combo c) {
  const int index = combo(c).index;
  switch (c) {
    case Combo::SpeakerMode: {
      // The output's return value reports whether the decoder configuration was written, and it
      // picks the chain behaviour in applySpeakerModeToChain.
      applySpeakerModeToChain(index, output_.applySpeakerMode(index));
      write(ae::Output, index);
      sliders_[int(Slider::Surround)].visible = index == 7;
      // The visibility must be set before loadWideningPage, which shows the widening sliders only
      // when this switch is both on and visible.
      switches_[int(Switch::BandpassWidening)].visible = index == 8;
      loadWideningPage();
      applyWidening();
      // applyAudioSliders runs after applyWidening. Both set SurroundEnabled and SurroundVolume,
      // so the values it derives from Tur and mode 7 are the ones left in the chain.
      applyAudioSliders();
      emit controlStatesChanged();
      emit speakerModeMarked(read(ae::Output));
      break;
    }
    case Combo::SubPage:
      emit subPageShown(index);
      write(ae::PanelID, index);
      break;
    case Combo::PreampEnvironment:
      // The break also skips the PreampID write, so a drag leaves the stored environment index as
      // it was.
      if (dragging_) break;  // a dragged value stays as dragged
      // An index of -1 or past the list leaves the slider as it is, but it is still written to
      // PreampID.
      if (index >= 0 && index < int(kPreampEnvironments.size()))
        setSlider(Slider::Preamp, kPreampEnvironments[index]);
      write(ae::PreampID, index);
      break;
    case Combo::EqualizerPreset: {
      const bool on = switchState(Switch::Equalizer).on;
      // The switch handler sees the index already stored. Turning the switch on with a nonzero
      // preset does not call back, and turning it off calls setCombo(…, 0) once, which finds index
      // 0 with the switch off and changes nothing more.
      if (index != 0 && !on) setSwitch(Switch::Equalizer, true);
      if (index == 0 && on) setSwitch(Switch::Equalizer, false);
      // Only real rows are written: "User" (19), a stored index beyond the list, or no
      // selection (-1) keep the stored bands.
      if (index >= 0 && index < kEqUserPreset)
        for (int k = 0; k < kEqSliderCount; ++k)
          write(kv::settings::keys::equaliserBand(k), kEqPresets[index].sliders[k]);
      // applyEqualizer loads the bands just written into the sliders, so the band sliders show the
      // preset.
      applyEqualizer();
      write(ae::PresetID, index);
      // RecordEQ remembers the last real preset chosen while the equaliser was on. switchChanged
      // restores it when the switch is turned on from preset 0.
      if (index > 0 && switchState(Switch::Equalizer).on) write(ae::RecordEQ, index);
      emit presetMarked(read(ae::PresetID));
      break;
    }
    case Combo::EnvironmentReverb:
      write(ae::EffectID, index);
      applyReverbs();
      break;
    case Combo::Count: break;
  }
}

void AudioEffectsModel::switchChanged(Switch s) {
  const bool on = switchState(s).on;
  switch (s) {
    case Switch::Equalizer:
      // All ten band sliders show or hide with the switch.
      for (int k = 0; k < kEqSliderCount; ++k) sliders_[int(eqSlider(k))].visible = on;
      write(ae::EQON, on);
      if (on) {
        if (combo(Combo::EqualizerPreset).index == 0)
          setCombo(Combo::EqualizerPreset, read(ae::RecordEQ));
        applyEqualizer();
      } else {
        // Turning the switch off sets preset 0. The preset handler then finds the switch already
        // off and does not toggle it again.
        setCombo(Combo::EqualizerPreset, 0);
      }
      break;
    case Switch::Echo:
      write(ae::EchoON, on);
      // loadEchoPage sets the visibility of the three echo sliders and reloads their values, which
      // run their handlers only when a value differs.
      loadEchoPage();
      applyEcho();
      break;
    // The sync flag is only stored. The echo slider handler reads it on each change.
    case Switch::EchoSync: write(ae::SYNC, on); break;
    case Switch::Pitch:
      write(ae::TonalityON, on);
      sliders_[int(Slider::Pitch)].visible = on;
      applyPitch();
      break;
    case Switch::BandpassWidening:
      write(ae::SRSON, on);
      loadWideningPage();
      applyWidening();
      break;
    case Switch::Space:
      write(ae::SpaceON, on);
      loadSpacePage();
      applyReverbs();
      break;
    case Switch::Environment:
      write(ae::EffectON, on);
      loadSpacePage();
      applyReverbs();
      break;
    case Switch::Count: break;
  }
}

// ---------------------------------------------------------------- sub-page loaders

void AudioEffectsModel::loadEchoPage() {
  const bool on = switchState(Switch::Echo).on;
  for (Slider s : {Slider::EchoFeedback, Slider::EchoLeft, Slider::EchoRight})
    sliders_[int(s)].visible = on;
  setSlider(Slider::EchoFeedback, read(ae::EchoFeedback));
  setSlider(Slider::EchoLeft, read(ae::Left));
  setSlider(Slider::EchoRight, read(ae::Right));
}

void AudioEffectsModel::loadWideningPage() {
  const SwitchState& sw = switchState(Switch::BandpassWidening);
  for (Slider s : {Slider::WideningSurround, Slider::WideningHighCorner, Slider::WideningLowCorner})
    sliders_[int(s)].visible = sw.on && sw.visible;
  setSlider(Slider::WideningSurround, readAlt(ae::SRS1));
  setSlider(Slider::WideningHighCorner, readAlt(ae::SRS2));
  setSlider(Slider::WideningLowCorner, readAlt(ae::SRS3));
}

void AudioEffectsModel::loadSpacePage() {
  sliders_[int(Slider::Space)].visible = switchState(Switch::Space).on;
  setSlider(Slider::Space, read(ae::Space));
  // Only the reverb combo's visibility changes here; its index is left as it is.
  combos_[int(Combo::EnvironmentReverb)].visible = switchState(Switch::Environment).on;
}

// ---------------------------------------------------------------- commands

void AudioEffectsModel::resetAudioSliders() {
  dragging_ = true;
  const int defaults[] = {5000, 0, 0, 0, 0};
  // k from 0 to 4 covers Surround through Balance. Each slider that changes writes its key and
  // runs applyAudioSliders again, so the chain can be updated up to five times.
  for (int k = 0; k < 5; ++k) setSlider(Slider(int(Slider::Surround) + k), defaults[k]);
  dragging_ = false;
}

void AudioEffectsModel::selectEqualizerPreset(int preset) {
  setCombo(Combo::EqualizerPreset, preset);
}
void AudioEffectsModel::selectSpeakerMode(int mode) { setCombo(Combo::SpeakerMode, mode); }

void AudioEffectsModel::setChannelMix(ChannelMix mix) {
  mix_ = mix;
  // Every entry is first reset to its own index, so Normal leaves entry i holding channel i.
  for (int i = 0; i < kMaxChannels; ++i) dsp_.set(ParamId::ChannelOrder, i, i);
  // The left mix puts the left input (channel 0) on both front outputs, the right mix the
  // right input (channel 1), as their captions say.
  if (mix == ChannelMix::LeftMix) {
    // The second argument is the value and the third is the entry, so (0, 1) writes channel 0 into
    // entry 1.
    dsp_.set(ParamId::ChannelOrder, 0, 0);
    dsp_.set(ParamId::ChannelOrder, 0, 1);
  } else if (mix == ChannelMix::RightMix) {
    dsp_.set(ParamId::ChannelOrder, 1, 1);
    dsp_.set(ParamId::ChannelOrder, 1, 0);
  }
}

// ---------------------------------------------------------------- settings -> chain

void AudioEffectsModel::applyAudioSliders() {
  const int tur = read(ae::Tur);
  // Surround runs only in speaker mode 7 with Tur above 1000. For example, 5000 in mode 7 enables
  // it, but 1000 does not.
  dsp_.set(ParamId::SurroundEnabled, tur > 1000 && read(ae::Output) == 7);
  dsp_.set(ParamId::SurroundVolume, tur);
  const int high = read(ae::High), low = read(ae::Low);
  // Treble and bass are enabled only above 100, while their levels are always sent.
  dsp_.set(ParamId::TrebleEnabled, high > 100);
  dsp_.set(ParamId::Treble, high);
  dsp_.set(ParamId::BassEnabled, low > 100);
  dsp_.set(ParamId::Bass, low);
  dsp_.set(ParamId::Delay, read(ae::Sync));
  output_.setBalance(read(ae::Balance));
  const int preamp = read(ae::Preamp);
  // A non-DVD source gets 3000 less. For example, a stored 5000 is sent as 2000.
  dsp_.set(ParamId::Preamp, sourceIsDvd_() ? preamp : preamp - 3000);
  emit volumeDisplayChanged();
}

void AudioEffectsModel::applyEqualizer() {
  dsp_.set(ParamId::EqEnabled, read(ae::EQON));
  // The bands reach the chain through setSlider and sliderChanged. A band whose slider already
  // holds the stored value is not sent again.
  for (int k = 0; k < kEqSliderCount; ++k)
    setSlider(eqSlider(k), read(kv::settings::keys::equaliserBand(k)));
}

void AudioEffectsModel::applyEcho() {
  dsp_.set(ParamId::EchoEnabled, read(ae::EchoON));
  dsp_.set(ParamId::EchoFeedback, read(ae::EchoFeedback));
  dsp_.set(ParamId::EchoLeft, read(ae::Left));
  dsp_.set(ParamId::EchoRight, read(ae::Right));
}

void AudioEffectsModel::applyPitch() {
  dsp_.set(ParamId::TonalityEnabled, read(ae::TonalityON));
  dsp_.set(ParamId::Tonality, read(ae::Tonality));
}

void AudioEffectsModel::applyReverbs() {
  dsp_.set(ParamId::SpaceEnabled, read(ae::SpaceON));
  dsp_.set(ParamId::Space, read(ae::Space));
  dsp_.set(ParamId::EnvironmentEnabled, read(ae::EffectON));
  // A hand-edited index outside the thirty rows keeps the current environment.
  const int environment = read(ae::EffectID);
  // Any index from 0 to kEnvironmentCount − 1 is sent; other values leave the chain's environment
  // as it is.
  if (environment >= 0 && environment < kEnvironmentCount)
    dsp_.set(ParamId::Environment, environment);
}

void AudioEffectsModel::applyWidening() {
  const bool on = read(ae::SRSON);
  // The widening switch drives the 3D surround stage directly, without the mode-7 and Tur
  // conditions that applyAudioSliders uses.
  dsp_.set(ParamId::SurroundEnabled, on);
  dsp_.set(ParamId::BandpassEnabled, on);
  dsp_.set(ParamId::SurroundVolume, read(ae::SRS1));
  dsp_.set(ParamId::BandpassHigh, float(read(ae::SRS2)));
  // The low corner is inverted. For example, a stored 300 gives 700.
  dsp_.set(ParamId::BandpassLow, float(1000 - read(ae::SRS3)));
}

void AudioEffectsModel::applySpeakerModeToChain(int mode, bool configured) {
  const auto row = speakerMode(mode);
  // A mode with no row in the speaker-mode table changes nothing in the chain.
  if (!row) return;
  if (!configured) {
    // Without a written configuration, the inverter can only be switched on here, never off, and
    // the surround volume is left alone.
    if (row->invertChannel0) dsp_.set(ParamId::PhaseInvert, 1);
    return;
  }
  dsp_.set(ParamId::PhaseInvert, row->invertChannel0 ? 1 : 0);
  // Surround modes other than Off and FromTur leave the surround volume as it is.
  if (row->surround == SpeakerMode::Surround::Off)
    dsp_.set(ParamId::SurroundVolume, 0);
  else if (row->surround == SpeakerMode::Surround::FromTur)
    dsp_.set(ParamId::SurroundVolume, read(ae::Tur));
}

void AudioEffectsModel::applyAtStartup() {
  // configured takes its default of true here. applyAudioSliders, which runs next, sets the
  // surround volume again from Tur.
  applySpeakerModeToChain(read(ae::Output));
  applyAudioSliders();
  applyEqualizer();
  applyEcho();
  applyPitch();
  applyReverbs();
}

void AudioEffectsModel::loadPage() {
  if (!loadPending_) return;
  setCombo(Combo::SpeakerMode, readAlt(ae::Output));
  setCombo(Combo::SubPage, read(ae::PanelID));
  // Its handler runs and writes 0 back to EffectID, then applies that environment.
  setCombo(Combo::EnvironmentReverb, 0);  // the stored environment is not restored
  for (int k = 0; k < 5; ++k)
    setSlider(Slider(int(Slider::Surround) + k), read(kAudioSliderKeys[k]));
  setSlider(Slider::Preamp, read(ae::Preamp));
  // This runs after the preamp slider load and is not during a drag. A stored PreampID in range
  // therefore resets the slider to that environment's level, which replaces the stored Preamp
  // value.
  setCombo(Combo::PreampEnvironment, read(ae::PreampID));
  setCombo(Combo::EqualizerPreset, read(ae::PresetID));
  setSwitch(Switch::Equalizer, readAlt(ae::EQON));
  setSwitch(Switch::Echo, read(ae::EchoON));
  setSwitch(Switch::EchoSync, read(ae::SYNC));
  // This runs again after EchoSync is restored, so the echo sliders load with the stored sync
  // setting.
  loadEchoPage();
  setSwitch(Switch::Pitch, read(ae::TonalityON));
  setSlider(Slider::Pitch, read(ae::Tonality));
  // The switch handler writes the result to SRSON. Loading in any mode other than 8 therefore
  // stores widening as off.
  setSwitch(Switch::BandpassWidening, read(ae::SRSON) && combo(Combo::SpeakerMode).index == 8);
  setSwitch(Switch::Space, read(ae::SpaceON));
  setSwitch(Switch::Environment, read(ae::EffectON));
  loadSpacePage();
  loadPending_ = false;
}

}  // namespace kv::audio
