// The effects page's settings logic over the real settings store and a real chain.

#include "Signal.h"
#include "audio/dsp/Chain.h"
#include "audio/dsp/Presets.h"
#include "audio/model/AudioEffectsModel.h"
#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kv::audio {
namespace {

namespace ae = kv::settings::keys::audio_effects;
using kv::settings::read;
using kv::settings::write;

// Test double for the audio output: every speaker mode the model applies is appended to
// modesApplied, and setBalance keeps the last balance so tests can check what reached the output.
struct RecordingOutput final : AudioOutputControl {
  std::vector<int> modesApplied;
  int balance = 0;
  void setBalance(int b) override { balance = b; }
  // Value applySpeakerMode returns; SpeakerModesSetPhaseInverterAndSurround sets it false to see
  // what the model still changes when the output refuses the mode.
  bool configWritable = true;
  bool applySpeakerMode(int mode) override {
    modesApplied.push_back(mode);
    return configWritable;
  }
};

// Each test gets its own Chain, target and model; the model writes through target into
// chain.params(), which the tests read back.
class AudioEffectsModelTest : public ::testing::Test {
 protected:
  // Erasing the section means settings written by an earlier test never leak in; tests write their
  // settings before load() so the page reads them.
  void SetUp() override { kv::settings::mainSettings().eraseSection("Audio Effects"); }

  // A page loaded from whatever the test stored first.
  AudioEffectsModel& load() {
    // On a fresh model this first loadPage runs; a later one only runs after requestLoad, as
    // StartupUsesTheStoredEnvironmentAndTheLoadResetsIt shows.
    model.loadPage();
    return model;
  }
  // int() truncates, so a chain value of 18.5 reads as 18.
  int band(int i) const { return int(chain.params().get(ParamId::EqBandValues, i)); }
  // The ten slider values as the settings store holds them, k = 0..9, for comparison with a preset
  // row.
  std::vector<int> storedBands() const {
    std::vector<int> v;
    for (int k = 0; k < 10; ++k) v.push_back(read(kv::settings::keys::equaliserBand(k)));
    return v;
  }
  // Copies a preset's slider list into a vector so it compares directly with storedBands().
  static std::vector<int> row(int preset) {
    return {kEqPresets[preset].sliders.begin(), kEqPresets[preset].sliders.end()};
  }

  // Members are built in declaration order: target needs chain's params, and model needs target,
  // output and sourceIsDvd, so this order must stay.
  Chain chain;
  ParamStoreTarget target{chain.params()};
  RecordingOutput output;
  bool dvd = false;
  // The lambda reads dvd at call time, so a test can flip dvd between calls without rebuilding the
  // model.
  const std::function<bool()> sourceIsDvd = [this] { return dvd; };
  AudioEffectsModel model{target, output, sourceIsDvd};
};

TEST_F(AudioEffectsModelTest, RockWithTheEqualiserOffSwitchesItOnAndIsHeard) {
  load();
  // The equaliser starts off after the erase in SetUp; selecting a preset switches it on.
  ASSERT_FALSE(model.switchState(Switch::Equalizer).on);
  model.selectEqualizerPreset(14);
  EXPECT_TRUE(model.switchState(Switch::Equalizer).on);
  EXPECT_TRUE(model.slider(Slider::EqBand1).visible);
  EXPECT_EQ(storedBands(), row(14));
  EXPECT_EQ(read(ae::PresetID), 14);
  EXPECT_EQ(read(ae::RecordEQ), 14);
  EXPECT_TRUE(read(ae::EQON));
  EXPECT_EQ(chain.params().get(ParamId::EqEnabled), 1.0);
  // Rock's bands read 20, 20, 20, then 15 from band 3 on, and band 1023, the last one checked,
  // reads 20 again.
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(band(i), 20);
  EXPECT_EQ(band(3), 15);
  EXPECT_EQ(band(1023), 20);

  // And the chain plays it: slider 6 (bands 48..99) at 20 raises 1700 Hz by 2.4 dB, and the
  // pre-amplifier of a media file (15000 - 3000) lowers everything by 1.9 dB.
  ASSERT_TRUE(chain.configure({48000, 2, SampleType::F32}));
  const auto in = test::sine(48000, 2, 24000, 1700, 0.2);
  std::vector<float> out(in.size());
  chain.process(in.data(), 24000, out.data(), 24000);
  // Expected gain: 2.4 dB from the band plus 20·log10(12000/15000) ≈ -1.94 dB, so about +0.46 dB,
  // measured over the first 4096 frames of channel 0, with 1 dB tolerance.
  EXPECT_NEAR(test::toDb(test::amplitudeAt(test::channel(out, 2, 0, 4096), 48000, 1700) / 0.2),
              2.4 + test::toDb(12000.0 / 15000.0), 1.0);
}

TEST_F(AudioEffectsModelTest, SwitchingOffAndOnAgainRestoresTheRecordedPreset) {
  load();
  model.selectEqualizerPreset(14);
  model.setSwitch(Switch::Equalizer, false);
  // Switching off resets the combo, stored bands and PresetID to zero, but RecordEQ keeps 14,
  // which is what switching on restores from.
  EXPECT_EQ(model.combo(Combo::EqualizerPreset).index, 0);
  EXPECT_EQ(storedBands(), std::vector<int>(10, 0));
  EXPECT_EQ(read(ae::PresetID), 0);
  EXPECT_EQ(read(ae::RecordEQ), 14);
  EXPECT_EQ(chain.params().get(ParamId::EqEnabled), 0.0);
  EXPECT_FALSE(model.slider(Slider::EqBand5).visible);

  model.setSwitch(Switch::Equalizer, true);
  EXPECT_EQ(model.combo(Combo::EqualizerPreset).index, 14);
  EXPECT_EQ(storedBands(), row(14));
  EXPECT_EQ(band(0), 20);
  EXPECT_EQ(chain.params().get(ParamId::EqEnabled), 1.0);
}

TEST_F(AudioEffectsModelTest, DraggingABandInClubMakesTheUserPreset) {
  load();
  // Preset 2 is Club; a drag between mouse down and up edits one band.
  model.selectEqualizerPreset(2);
  model.sliderMouseDown(Slider::EqBand6);
  model.setSlider(Slider::EqBand6, 37);
  model.sliderMouseUp(Slider::EqBand6);
  auto expected = row(2);
  expected[5] = 37;
  // Only index 5 (slider 6) changes; the other nine keep Club's row.
  EXPECT_EQ(storedBands(), expected);
  EXPECT_EQ(model.combo(Combo::EqualizerPreset).index, kEqUserPreset);
  EXPECT_EQ(read(ae::PresetID), kEqUserPreset);
  // Stored 37 reads 18 here, and Club's 10 reads 5 on band 100: in these cases the chain value is
  // half the stored slider value, truncated by band().
  for (int i = 48; i <= 99; ++i) ASSERT_EQ(band(i), 18) << i;
  EXPECT_EQ(band(100), 5);  // slider 7 keeps Club's 10
}

TEST_F(AudioEffectsModelTest, PreampSnapsToItsEnvironmentUnlessDragged) {
  write(ae::Preamp, 12000);
  load();
  // A stored 12000 is not kept: the load snaps it to 15000, environment entry 1.
  EXPECT_EQ(model.slider(Slider::Preamp).value, 15000);
  EXPECT_EQ(read(ae::Preamp), 15000);
  EXPECT_EQ(model.combo(Combo::PreampEnvironment).index, 1);

  model.sliderMouseDown(Slider::Preamp);
  model.setSlider(Slider::Preamp, 12345);
  model.sliderMouseUp(Slider::Preamp);
  EXPECT_EQ(read(ae::Preamp), 12345);
  EXPECT_EQ(model.combo(Combo::PreampEnvironment).index, 1);
  // A dragged value is stored exactly and the chain gets it minus 3000.
  EXPECT_EQ(chain.params().get(ParamId::Preamp), 12345 - 3000);

  // Keyboard or wheel changes (no drag) snap to the environment's value.
  model.setSlider(Slider::Preamp, 22000);
  // Without a drag, 22000 snaps to 25000 and the environment combo follows to entry 2.
  EXPECT_EQ(read(ae::Preamp), 25000);
  EXPECT_EQ(model.combo(Combo::PreampEnvironment).index, 2);
}

TEST_F(AudioEffectsModelTest, ApplyAudioSlidersPushesSlidersAndTheSourceRule) {
  struct Case {
    bool dvd;
    int expectedAmp;
  };
  write(ae::Sync, -800);
  write(ae::High, 150);
  write(ae::Low, 100);
  write(ae::Balance, -40);
  // The same stored settings with the source flipped: a DVD gives 15000, anything else 12000 on
  // the chain's preamp.
  for (const Case c : {Case{true, 15000}, Case{false, 12000}}) {
    dvd = c.dvd;
    model.applyAudioSliders();
    EXPECT_EQ(chain.params().get(ParamId::Preamp), c.expectedAmp) << c.dvd;
  }
  EXPECT_EQ(chain.params().get(ParamId::Delay), -800);
  EXPECT_EQ(chain.params().get(ParamId::TrebleEnabled), 1.0);
  EXPECT_EQ(chain.params().get(ParamId::Treble), 150);
  // Treble 150 switches treble on; bass 100 does not, since only a value above 100 enables it.
  EXPECT_EQ(chain.params().get(ParamId::BassEnabled), 0.0);  // 100 is not above 100
  EXPECT_EQ(output.balance, -40);
}

TEST_F(AudioEffectsModelTest, EchoSyncMovesBothDelays) {
  write(ae::EchoON, true);
  write(ae::SYNC, true);
  load();
  // With EchoSync on, moving the left delay writes both stored delays, the right slider and both
  // chain delays.
  model.setSlider(Slider::EchoLeft, 300);
  EXPECT_EQ(read(ae::Left), 300);
  EXPECT_EQ(read(ae::Right), 300);
  EXPECT_EQ(model.slider(Slider::EchoRight).value, 300);
  EXPECT_EQ(chain.params().get(ParamId::EchoLeft), 300);
  EXPECT_EQ(chain.params().get(ParamId::EchoRight), 300);
  EXPECT_EQ(chain.params().get(ParamId::EchoEnabled), 1.0);

  model.setSwitch(Switch::EchoSync, false);
  // Sync off: the right slider now moves only the right delay.
  model.setSlider(Slider::EchoRight, 120);
  EXPECT_EQ(read(ae::Left), 300);
  EXPECT_EQ(read(ae::Right), 120);
}

TEST_F(AudioEffectsModelTest, EnvironmentEntriesApplyTheirOwnRows) {
  write(ae::EffectON, true);
  load();
  EXPECT_TRUE(model.combo(Combo::EnvironmentReverb).visible);
  struct Case {
    int entry;
    double reflections;
    double decay;
  };
  // Entry 0 comes after 29 so a switch back to the first entry is checked too; each entry stores
  // EffectID and writes its own reflections and decay.
  for (const Case c :
       {Case{29, -1219, 1.49}, Case{0, -2602, 1.49}, Case{6, -789, 4.32}, Case{5, -602, 10.05}}) {
    model.setCombo(Combo::EnvironmentReverb, c.entry);
    EXPECT_EQ(read(ae::EffectID), c.entry);
    EXPECT_EQ(chain.params().get(ParamId::EnvReflections), c.reflections) << c.entry;
    EXPECT_DOUBLE_EQ(chain.params().get(ParamId::EnvDecayTime), c.decay) << c.entry;
  }
  EXPECT_EQ(chain.params().get(ParamId::EnvironmentEnabled), 1.0);
}

TEST_F(AudioEffectsModelTest, StartupUsesTheStoredEnvironmentAndTheLoadResetsIt) {
  write(ae::EffectID, 6);
  // applyAtStartup uses the stored EffectID 6 (decay 4.32) without a page load.
  model.applyAtStartup();
  EXPECT_EQ(chain.params().get(ParamId::EnvDecayTime), 4.32);
  load();
  // The page load resets the environment to entry 0, decay 1.49.
  EXPECT_EQ(read(ae::EffectID), 0);
  EXPECT_EQ(chain.params().get(ParamId::EnvDecayTime), 1.49);
  // A load runs only while one is requested.
  write(ae::PresetID, 14);
  model.loadPage();
  // No load requested, so PresetID 14 is not read and the combo stays at 0.
  EXPECT_EQ(model.combo(Combo::EqualizerPreset).index, 0);
  model.requestLoad();
  model.loadPage();
  EXPECT_EQ(model.combo(Combo::EqualizerPreset).index, 14);
}

TEST_F(AudioEffectsModelTest, BandPassWideningOnlyLoadsInSpeakerMode8) {
  struct Case {
    int mode;
    bool switchOn;
  };
  for (const Case c : {Case{2, false}, Case{8, true}}) {
    // Each case starts from an empty section and a fresh model, which shadows the fixture's model
    // but shares its chain and output.
    kv::settings::mainSettings().eraseSection("Audio Effects");
    write(ae::SRSON, true);
    write(ae::Output, c.mode);
    AudioEffectsModel model(target, output, sourceIsDvd);  // a freshly created page
    model.loadPage();
    EXPECT_EQ(model.switchState(Switch::BandpassWidening).on, c.switchOn) << c.mode;
    // The widening switch is shown only in mode 8, and only there does the stored SRSON turn it
    // on.
    EXPECT_EQ(model.switchState(Switch::BandpassWidening).visible, c.mode == 8);
    EXPECT_EQ(chain.params().get(ParamId::BandpassEnabled), c.switchOn ? 1.0 : 0.0) << c.mode;
    EXPECT_EQ(model.slider(Slider::WideningSurround).visible, c.switchOn);
    EXPECT_EQ(model.slider(Slider::WideningHighCorner).value, 2000);
  }
  // Mode 8 loaded the page defaults: 8100 is stored and applied; 19 shows as 2000 on the
  // slider (a fresh slider already sits at its minimum, so nothing changes and the stored
  // value stays); 0 likewise. The band-pass runs from the stored values.
  EXPECT_EQ(read(ae::SRS1), 8100);
  EXPECT_EQ(chain.params().get(ParamId::BandpassHigh), double(read(ae::SRS2)));
  EXPECT_EQ(chain.params().get(ParamId::BandpassLow), 1000.0 - read(ae::SRS3));
  // The switch's applyWidening ran after the combo's applyAudioSliders, so it decides the
  // shared 3D surround stage.
  EXPECT_EQ(chain.params().get(ParamId::SurroundEnabled), 1.0);
  EXPECT_EQ(chain.params().get(ParamId::SurroundVolume), 8100.0);
}

TEST_F(AudioEffectsModelTest, SpeakerModesSetPhaseInverterAndSurround) {
  write(ae::Tur, 6000);
  load();
  struct Case {
    int mode;
    int invert;
    double surroundVolume;
    bool surroundOn;
    bool turVisible;
  };
  // Mode 7 alone keeps surround on and its slider visible; mode 9 alone inverts phase.
  const Case cases[] = {{7, 0, 6000, true, true},
                        {4, 0, 6000, false, false},
                        {9, 1, 6000, false, false},
                        {0, 0, 6000, false, false}};
  for (const Case& c : cases) {
    model.selectSpeakerMode(c.mode);
    EXPECT_EQ(output.modesApplied.back(), c.mode);
    EXPECT_EQ(read(ae::Output), c.mode);
    EXPECT_EQ(chain.params().get(ParamId::PhaseInvert), c.invert) << c.mode;
    EXPECT_EQ(chain.params().get(ParamId::SurroundEnabled), c.surroundOn ? 1.0 : 0.0) << c.mode;
    EXPECT_EQ(model.slider(Slider::Surround).visible, c.turVisible) << c.mode;
  }
  // The chain part alone, as at start-up: mode 4 silences the surround, 9 leaves it.
  model.applySpeakerModeToChain(4);
  // Mode 4 on the chain alone zeroes the surround volume.
  EXPECT_EQ(chain.params().get(ParamId::SurroundVolume), 0.0);
  chain.params().set(ParamId::SurroundVolume, 1234);
  model.applySpeakerModeToChain(9);
  EXPECT_EQ(chain.params().get(ParamId::SurroundVolume), 1234.0);
  model.applySpeakerModeToChain(12);  // no such mode: nothing changes
  // Mode 12 leaves the inverter as mode 9 set it, 1.
  EXPECT_EQ(chain.params().get(ParamId::PhaseInvert), 1.0);

  // The decoder configuration cannot be written: inverter and surround volume stay, except
  // that mode 9 still switches the inverter on.
  chain.params().set(ParamId::SurroundVolume, 1234);
  // The second argument false keeps the surround volume at 1234 even for mode 4.
  model.applySpeakerModeToChain(4, false);
  EXPECT_EQ(chain.params().get(ParamId::SurroundVolume), 1234.0);
  output.configWritable = false;
  chain.params().set(ParamId::PhaseInvert, 0);
  // With the output refusing the mode, mode 9 still inverts phase and is still stored.
  model.selectSpeakerMode(9);
  EXPECT_EQ(chain.params().get(ParamId::PhaseInvert), 1.0);
  EXPECT_EQ(read(ae::Output), 9);
}

TEST_F(AudioEffectsModelTest, ChannelMixSetsTheFrontPairOnly) {
  struct Case {
    ChannelMix mix;
    int front0, front1;
  };
  // Left mix: the left input on both front outputs; right mix: the right input.
  for (const Case c : {Case{ChannelMix::LeftMix, 0, 0}, Case{ChannelMix::RightMix, 1, 1},
                       Case{ChannelMix::Normal, 0, 1}}) {
    // No load() first: the channel mix reaches the chain without a page load.
    model.setChannelMix(c.mix);
    EXPECT_EQ(chain.params().get(ParamId::ChannelOrder, 0), c.front0);
    EXPECT_EQ(chain.params().get(ParamId::ChannelOrder, 1), c.front1);
    // Channels from 2 up keep their own index whatever the mix.
    for (int i = 2; i < kMaxChannels; ++i)
      EXPECT_EQ(chain.params().get(ParamId::ChannelOrder, i), i);
  }
}

TEST_F(AudioEffectsModelTest, StoredPresetOutsideTheListKeepsTheStoredBands) {
  // Stored bands 0, 10, …, 90, distinct so any overwrite shows.
  for (int k = 0; k < 10; ++k) write(kv::settings::keys::equaliserBand(k), k * 10);
  for (int preset : {25, -1}) {
    write(ae::PresetID, preset);
    // requestLoad before each loadPage, since only the first load of a model runs without one.
    model.requestLoad();
    model.loadPage();
    std::vector<int> expected;
    for (int k = 0; k < 10; ++k) expected.push_back(k * 10);
    EXPECT_EQ(storedBands(), expected) << preset;
  }
}

}  // namespace
}  // namespace kv::audio
