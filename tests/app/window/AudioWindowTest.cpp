// The audio output in the player's windows, heard through the private sound server: the
// equaliser's presets and bands shape the spectrum of what plays (also after a restart), the
// volume and mute reach the output and follow changes made outside, the channel mix puts one
// input channel on both speakers, and the speaker modes choose the layout the stream reaches
// the server in, rebuilding a playing graph that goes on where it was.
//
// Each test plays to a null sink of its own (PULSE_SINK), so tests running beside it on the same
// server hear nothing of it and are not heard.
#include "MediaFixtures.h"
#include "Signal.h"
#include "WindowFixture.h"

#include "audio/output/AudioOutput.h"
#include "platform/Folders.h"
#include "playback/NamedFilters.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSlider>

#include <cmath>
#include <cstring>

namespace kv::app {
namespace {

using namespace kv::playback;
using test::waitFor;
namespace keys = kv::settings::keys;
namespace ae = kv::settings::keys::audio_effects;

constexpr int kRate = 48000;

QString pactl(const QStringList& args, bool* ok = nullptr) {
  QProcess p;
  p.start(QStringLiteral("pactl"), args);
  const bool done =
      p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (ok) *ok = done;
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A null sink of the test's own on the session's sound server.
class TestSink {
 public:
  // `formats`: what the sink takes besides PCM ("ac3-iec61937": a digital output).
  explicit TestSink(const QString& name, const QString& formats = {}) : name_(name) {
    bool ok = false;
    QStringList args{QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                     QStringLiteral("sink_name=") + name, QStringLiteral("norewinds=1")};
    if (!formats.isEmpty()) args << QStringLiteral("formats=%1;pcm").arg(formats);
    module_ = pactl(args, &ok).trimmed();
    if (!ok) module_.clear();
  }
  ~TestSink() {
    if (!module_.isEmpty()) pactl({QStringLiteral("unload-module"), module_});
  }
  bool loaded() const { return !module_.isEmpty(); }
  const QString& name() const { return name_; }

  int volume() const {
    const QString text = pactl({QStringLiteral("get-sink-volume"), name_});
    const auto m = QRegularExpression(QStringLiteral("(\\d+)%")).match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
  // Each channel's volume in percent, in the sink's channel order.
  QList<int> channelVolumes() const {
    const QString text =
        pactl({QStringLiteral("get-sink-volume"), name_}).section(QLatin1Char('\n'), 0, 0);
    QList<int> percents;
    auto it = QRegularExpression(QStringLiteral("(\\d+)%")).globalMatch(text);
    while (it.hasNext()) percents << it.next().captured(1).toInt();
    return percents;
  }
  bool muted() const {
    return pactl({QStringLiteral("get-sink-mute"), name_}).contains(QLatin1String("yes"));
  }
  void setVolume(int percent) const {
    pactl({QStringLiteral("set-sink-volume"), name_, QStringLiteral("%1%").arg(percent)});
  }
  void setMuted(bool muted) const {
    pactl({QStringLiteral("set-sink-mute"), name_,
           muted ? QStringLiteral("1") : QStringLiteral("0")});
  }
  // The volume of the first stream playing to this sink, in percent; -1: none.
  int streamVolume() const {
    const QString index = sinkIndex();
    const QStringList blocks = pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")})
                                   .split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts);
    for (const QString& block : blocks) {
      if (!block.contains(QStringLiteral("Sink: ") + index + QLatin1Char('\n'))) continue;
      const auto m =
          QRegularExpression(QStringLiteral("\\n\\s*Volume:[^\\n]*?(\\d+)%")).match(block);
      if (m.hasMatch()) return m.captured(1).toInt();
    }
    return -1;
  }
  bool streamMuted() const {
    const QString index = sinkIndex();
    for (const QString& block : pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")})
                                    .split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts))
      if (block.contains(QStringLiteral("Sink: ") + index + QLatin1Char('\n')))
        return block.contains(QLatin1String("Mute: yes"));
    return false;
  }
  QString sinkIndex() const {
    for (const QString& line :
         pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})
             .split(QLatin1Char('\n')))
      if (line.section(QLatin1Char('\t'), 1, 1) == name_)
        return line.section(QLatin1Char('\t'), 0, 0);
    return {};
  }
  // The formats of the streams playing to this sink ("pcm", "ac3-iec61937").
  QStringList streamFormats() const {
    const QString index = sinkIndex();
    QStringList formats;
    for (const QString& block : pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")})
                                    .split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts)) {
      if (!block.contains(QStringLiteral("Sink: ") + index + QLatin1Char('\n'))) continue;
      const auto m = QRegularExpression(QStringLiteral("Format: ([a-z0-9-]+)")).match(block);
      if (m.hasMatch()) formats << m.captured(1);
    }
    return formats;
  }
  // The channel counts of the streams playing to this sink ("float32le 6ch 48000Hz").
  QList<int> streamChannels() const {
    QString index;
    for (const QString& line :
         pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})
             .split(QLatin1Char('\n')))
      if (line.section(QLatin1Char('\t'), 1, 1) == name_)
        index = line.section(QLatin1Char('\t'), 0, 0);
    QList<int> counts;
    for (const QString& line :
         pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")})
             .split(QLatin1Char('\n'))) {
      if (index.isEmpty() || line.section(QLatin1Char('\t'), 1, 1) != index) continue;
      const auto m = QRegularExpression(QStringLiteral("(\\d+)ch")).match(line);
      if (m.hasMatch()) counts << m.captured(1).toInt();
    }
    return counts;
  }

 private:
  QString name_;
  QString module_;
};

// What the sink plays, recorded from its monitor as stereo float at 48 kHz.
class Recording {
 public:
  explicit Recording(const QString& sink) {
    parec_.start(QStringLiteral("parec"),
                 {QStringLiteral("-d"), sink + QStringLiteral(".monitor"),
                  QStringLiteral("--format=float32le"), QStringLiteral("--rate=48000"),
                  QStringLiteral("--channels=2"), QStringLiteral("--raw"),
                  QStringLiteral("--latency-msec=20")});
    parec_.waitForStarted(5000);
    // The monitor streams silence while nothing plays: recording has begun once bytes come.
    while (bytes_.size() < qsizetype(kRate / 10 * 2 * sizeof(float)) &&
           parec_.waitForReadyRead(5000))
      bytes_ += parec_.readAllStandardOutput();
    bytes_.clear();
  }
  ~Recording() { stop(); }
  // The samples recorded so far (interleaved stereo).
  std::vector<float> stop() {
    if (parec_.state() != QProcess::NotRunning) {
      bytes_ += parec_.readAllStandardOutput();
      parec_.terminate();
      parec_.waitForFinished(5000);
      bytes_ += parec_.readAllStandardOutput();
    }
    std::vector<float> samples(std::size_t(bytes_.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes_.constData(), samples.size() * sizeof(float));
    return samples;
  }

 private:
  QProcess parec_;
  QByteArray bytes_;
};

// The loud part of a recording: one channel from the first to the last frame above -40 dB,
// without its first and last 100 ms.
std::vector<float> loudPart(const std::vector<float>& stereo, int channel) {
  const std::size_t frames = stereo.size() / 2;
  std::size_t first = frames, last = 0;
  for (std::size_t f = 0; f < frames; ++f)
    if (std::fabs(stereo[f * 2]) > 0.01f || std::fabs(stereo[f * 2 + 1]) > 0.01f) {
      first = std::min(first, f);
      last = f;
    }
  const std::size_t margin = kRate / 10;
  if (first >= last || last - first < 4 * margin) return {};
  return audio::test::channel(stereo, 2, channel, first + margin, last - margin);
}

// Lets the event loop run for `ms`.
void pause(int ms) {
  QElapsedTimer t;
  t.start();
  kv::test::waitFor([&] { return t.elapsed() >= ms; }, ms + 1000);
}

// A left click at `at` in the window's client coordinates, as the mouse gives it.
void click(QWidget* window, const QPoint& at) {
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(at), window->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &e);
  }
}

double levelDb(const std::vector<float>& mono, double freq) {
  return audio::test::toDb(audio::test::amplitudeAt(mono, kRate, freq) + 1e-12);
}

// The player's sound into a null sink of its own on the tests' sound server (false: no server).
bool routeToOwnSink(std::unique_ptr<TestSink>& sink, const char* prefix) {
  bool ok = false;
  pactl({QStringLiteral("info")}, &ok);
  if (!ok) return false;
  sink = std::make_unique<TestSink>(QLatin1String(prefix) +
                                    QString::number(QCoreApplication::applicationPid()));
  qputenv("PULSE_SINK", sink->name().toUtf8());
  qputenv("KORVANEDVD_AUDIO_SINK", "pulsesink");
  return true;
}

class AudioWindows : public test::WindowsFixture {
 protected:
  void SetUp() override {
    if (!routeToOwnSink(sink_, "kvaudio"))
      GTEST_SKIP() << "no sound server (scripts/test.sh starts one)";
    ASSERT_TRUE(sink_->loaded());
    // Unsynchronised: the sound server paces the stream and nothing is dropped as late on a
    // busy machine.
    qputenv("KORVANEDVD_SINK_SYNC", "0");
    // A clean page: flat equaliser, no effects, stereo.
    settings::write(ae::PresetID, 0);
    settings::write(ae::RecordEQ, 0);
    settings::write(ae::EQON, false);
    for (int k = 0; k < 10; ++k) settings::write(keys::equaliserBand(k), 0);
    settings::write(ae::Output, 0);
    settings::write(ae::Volume, 100);
    settings::write(ae::Balance, 0);
    settings::write(ae::Passthrough, false);
  }
  void TearDown() override {
    test::WindowsFixture::TearDown();
    sink_.reset();
    qunsetenv("PULSE_SINK");
    qunsetenv("KORVANEDVD_NO_SYSTEM_MIXER");
    qputenv("KORVANEDVD_AUDIO_SINK", "fakesink");
  }

  bool playing() {
    return waitFor([this] { return core->state().playState == PlayState::Playing; });
  }
  bool stopped(int timeoutMs = 20000) {
    return waitFor([this] { return core->state().playState == PlayState::Stopped; }, timeoutMs);
  }
  bool mixerAnswers() {
    return waitFor([this] { return core->audio().mixer().available(); }, 10000);
  }
  // Plays the current source from its start to its end and records it.
  std::vector<float> playAndRecord() {
    Recording rec(sink_->name());
    pause(200);  // the recorder connected
    EXPECT_TRUE(core->commands().run(QStringLiteral("Play1")));
    EXPECT_TRUE(playing());
    EXPECT_TRUE(stopped());
    pause(300);  // the sink's last buffers
    std::vector<float> got = rec.stop();
    if (qEnvironmentVariableIsSet("KV_AUDIO_TEST_DEBUG")) {
      static int n = 0;
      QFile f(QStringLiteral("/tmp/wt19-rec%1.raw").arg(n++));
      if (f.open(QIODevice::WriteOnly))
        f.write(reinterpret_cast<const char*>(got.data()), qint64(got.size() * sizeof(float)));
      qInfo() << "recorded" << got.size() / 2 << "frames";
    }
    return got;
  }
  template <class W>
  W* page(const char* name) {
    return form1->findChild<W*>(QLatin1String(name));
  }
  // A slider of the audio page dragged to `value` with the mouse, as the user does.
  void drag(QSlider* slider, int value) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), slider->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &press);
    slider->setValue(value);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                        slider->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &release);
  }

  std::unique_ptr<TestSink> sink_;
};

// Each tone's level against the 1 kHz tone, in dB: what the equaliser made of four equal tones.
struct Shape {
  double at100, at2k, at10k;
};
Shape shapeOf(const std::vector<float>& recording) {
  const std::vector<float> left = loudPart(recording, 0);
  if (left.size() < std::size_t(kRate)) return {NAN, NAN, NAN};
  const double ref = levelDb(left, 1000);
  return {levelDb(left, 100) - ref, levelDb(left, 2000) - ref, levelDb(left, 10000) - ref};
}

TEST_F(AudioWindows, PresetAndBandGainShapeTheSpectrumInTheProgramAndAfterARestart) {
  const QString tones = playback::test::mediaFixture(QStringLiteral("tones.wav"));
  ASSERT_FALSE(tones.isEmpty());

  // Flat: the four tones come out level.
  start({tones});
  ASSERT_TRUE(playing());
  ASSERT_TRUE(stopped());
  const Shape flat = shapeOf(playAndRecord());
  EXPECT_NEAR(flat.at100, 0.0, 0.8);
  EXPECT_NEAR(flat.at2k, 0.0, 0.8);
  EXPECT_NEAR(flat.at10k, 0.0, 0.8);

  // "Rock" from the Audio Effects menu: the equaliser switches on with Rock's slider values.
  item("AudioPreset_15")->trigger();
  EXPECT_TRUE(item("AudioPreset_15")->isChecked());
  ASSERT_NE(page<QCheckBox>("spSkinSwitch2"), nullptr);
  EXPECT_TRUE(page<QCheckBox>("spSkinSwitch2")->isChecked());
  EXPECT_EQ(page<QSlider>("EQTrackBar1")->value(), 40);
  EXPECT_EQ(page<QComboBox>("spSkinComboBox5")->currentIndex(), 14);
  // Band value = slider / 2, 0.24 dB each: 100 Hz (slider 2, 30) +3.6, 1 kHz (slider 5, -20)
  // -2.4, 2 kHz (slider 6, 20) +2.4, 10 kHz (slider 9, 40) +4.8 dB.
  const Shape rock = shapeOf(playAndRecord());
  EXPECT_NEAR(rock.at100, 6.0, 1.5);
  EXPECT_NEAR(rock.at2k, 4.8, 1.0);
  EXPECT_NEAR(rock.at10k, 7.2, 1.0);

  // After a restart the stored preset plays again from the first graph on.
  form1->shutDown();
  start({tones});
  ASSERT_TRUE(playing());
  ASSERT_TRUE(stopped());
  const Shape again = shapeOf(playAndRecord());
  EXPECT_NEAR(again.at2k, rock.at2k, 0.5);
  EXPECT_NEAR(again.at10k, rock.at10k, 0.5);
  EXPECT_TRUE(item("AudioPreset_15")->isChecked());

  // Band slider 6 dragged to 100: "User" with that band at 100 (+12 dB), the others Rock's.
  drag(page<QSlider>("EQTrackBar6"), 100);
  EXPECT_EQ(settings::read(keys::equaliserBand(5)), 100);
  EXPECT_EQ(page<QComboBox>("spSkinComboBox5")->currentIndex(), 19);
  EXPECT_TRUE(item("AudioPreset_20")->isChecked());
  const Shape user = shapeOf(playAndRecord());
  EXPECT_NEAR(user.at2k, 14.4, 1.2);
  EXPECT_NEAR(user.at10k, 7.2, 1.0);

  // Off again: flat.
  page<QCheckBox>("spSkinSwitch2")->click();
  const Shape off = shapeOf(playAndRecord());
  EXPECT_NEAR(off.at2k, 0.0, 0.8);
  EXPECT_EQ(settings::read(ae::PresetID), 0);
}

TEST_F(AudioWindows, VolumeAndMuteReachTheOutputAndOutsideChangesShow) {
  sink_->setVolume(50);
  start();
  ASSERT_TRUE(mixerAnswers());
  // The output's volume stands at the start and shows on the control panel.
  ASSERT_TRUE(
      waitFor([this] { return form2->surface().areaValue(QStringLiteral("Volume")) == 50; }));
  EXPECT_EQ(sink_->volume(), 50);
  EXPECT_EQ(settings::read(ae::Volume), 50);

  // Up from the menu, with its announcement.
  item("VolumeUp1")->trigger();
  EXPECT_TRUE(waitFor([this] { return sink_->volume() == 60; }));
  EXPECT_EQ(core->state().osdText, QStringLiteral("Volume: 60 %"));
  // Down with its key, and from the control panel's area.
  ASSERT_TRUE(core->handleKey(Qt::Key_Down, Qt::NoModifier));
  EXPECT_TRUE(waitFor([this] { return sink_->volume() == 50; }));
  const QRect down = form2->surface().areaRect(QStringLiteral("Volume Down"));
  ASSERT_FALSE(down.isNull());
  click(form2.get(), down.center());
  EXPECT_TRUE(waitFor([this] { return sink_->volume() == 40; }));
  EXPECT_EQ(form2->surface().areaValue(QStringLiteral("Volume")), 40);

  // The control panel's slider, dragged to about three quarters.
  const QRect bar = form2->surface().areaRect(QStringLiteral("Volume"));
  ASSERT_FALSE(bar.isNull());
  const QPoint at(bar.left() + bar.width() * 3 / 4, bar.center().y());
  click(form2.get(), at);
  EXPECT_TRUE(waitFor([this] { return sink_->volume() >= 65 && sink_->volume() <= 85; }))
      << sink_->volume();
  EXPECT_EQ(settings::read(ae::Volume), sink_->volume());

  // Mute from the menu: the output is muted, the marks and the panel follow.
  item("Mute1")->trigger();
  EXPECT_TRUE(waitFor([this] { return sink_->muted(); }));
  EXPECT_TRUE(item("Mute1")->isChecked());
  EXPECT_EQ(form2->surface().areaText(QStringLiteral("MuteType")), QStringLiteral("0"));
  // Unmuted and turned down outside the player: the panel and the mark follow.
  sink_->setMuted(false);
  sink_->setVolume(20);
  EXPECT_TRUE(waitFor([this] {
    return !item("Mute1")->isChecked() &&
           form2->surface().areaValue(QStringLiteral("Volume")) == 20;
  }));
  EXPECT_EQ(form2->surface().areaText(QStringLiteral("MuteType")), QStringLiteral("1"));
  // The next step goes on from there; the mute key twice is where it was.
  item("VolumeUp1")->trigger();
  EXPECT_TRUE(waitFor([this] { return sink_->volume() == 30; }));
  ASSERT_TRUE(core->handleKey(Qt::Key_M, Qt::NoModifier));
  EXPECT_TRUE(waitFor([this] { return sink_->muted(); }));
  ASSERT_TRUE(core->handleKey(Qt::Key_M, Qt::NoModifier));
  EXPECT_TRUE(waitFor([this] { return !sink_->muted(); }));

  // The balance slider of the audio page, all the way right: the left channel goes silent,
  // the right keeps the volume; back to the middle, both again.
  QSlider* balance = page<QSlider>("AudioTrackBar5");
  ASSERT_NE(balance, nullptr);
  balance->setValue(100);
  EXPECT_EQ(settings::read(ae::Balance), 100);
  EXPECT_TRUE(waitFor([this] {
    return sink_->channelVolumes() == QList<int>{0, 30};
  })) << QString::number(sink_->channelVolumes().value(0)).toStdString()
      << " " << sink_->channelVolumes().value(1);
  balance->setValue(0);
  EXPECT_TRUE(waitFor([this] { return sink_->channelVolumes() == QList<int>{30, 30}; }));
}

// A recipe that links its decoder to the DSP filter by name (MPEG audio): the mono stream is
// mixed to the layout in force by the converter in front of the filter, and plays to its end.
TEST_F(AudioWindows, AMonoDecoderLinkedByNameReachesTheLayout) {
  const QString mono = playback::test::mediaFixture(QStringLiteral("tone.mp3"));
  ASSERT_FALSE(mono.isEmpty());
  qputenv("KORVANEDVD_SINK_SYNC", "1");
  for (const auto& [mode, channels] : {std::pair{0, 2}, std::pair{4, 6}}) {
    SCOPED_TRACE(mode);
    settings::write(ae::Output, mode);
    if (form1) form1->shutDown();
    start({mono});
    ASSERT_TRUE(playing());
    EXPECT_TRUE(waitFor([&] { return sink_->streamChannels() == QList<int>{channels}; }))
        << sink_->streamChannels().value(0);
    EXPECT_TRUE(stopped(10000)) << "the stream stalled";
  }
}

// A language switch refills the page's lists in the new language and loads the page again; the
// speaker mode it sets again is the one in force, so the source plays on in the same graph.
TEST_F(AudioWindows, ALanguageSwitchReloadsThePageAndKeepsPlaying) {
  qputenv("KORVANEDVD_SINK_SYNC", "1");
  start({playback::test::mediaFixture(QStringLiteral("surround.mkv"))});
  ASSERT_TRUE(playing());
  QComboBox* modes = page<QComboBox>("spSkinComboBox2");
  ASSERT_NE(modes, nullptr);
  ASSERT_EQ(modes->count(), 9);
  const GstElement* dsp = core->graph().elementOf(playback::kDspFilter);
  ASSERT_NE(dsp, nullptr);
  const int english = 2;  // the shipped English pack follows the two built-in ones
  ASSERT_GT(core->language().catalog().count(), english);
  core->language().switchLanguage(english);
  EXPECT_EQ(modes->itemText(0), core->language().pack().line(97));
  EXPECT_EQ(modes->itemText(0), QStringLiteral("2 Speakers Stereo"));
  EXPECT_EQ(modes->currentIndex(), 0);
  EXPECT_EQ(core->graph().elementOf(playback::kDspFilter), dsp);
  EXPECT_EQ(core->state().playState, PlayState::Playing);
  core->language().switchLanguage(0);
}

// A stored balance reaches the output once the mixer answers, over the volume the output has.
TEST_F(AudioWindows, TheStoredBalanceReachesTheOutputAtStartUp) {
  settings::write(ae::Balance, -100);
  sink_->setVolume(40);
  start();
  ASSERT_TRUE(mixerAnswers());
  EXPECT_TRUE(waitFor([this] {
    return sink_->channelVolumes() == QList<int>{40, 0};
  })) << sink_->channelVolumes().value(0)
      << " " << sink_->channelVolumes().value(1);
  EXPECT_EQ(settings::read(ae::Volume), 40);
}

// Where no system mixer answers, the volume and mute are the stream's own; the output's volume
// is not touched.
TEST_F(AudioWindows, WithoutAMixerTheStreamCarriesTheVolume) {
  qputenv("KORVANEDVD_NO_SYSTEM_MIXER", "1");
  qputenv("KORVANEDVD_SINK_SYNC", "1");
  settings::write(ae::Volume, 70);
  sink_->setVolume(100);
  start({playback::test::mediaFixture(QStringLiteral("surround.mkv"))});
  ASSERT_TRUE(playing());
  EXPECT_FALSE(core->audio().mixer().available());
  EXPECT_TRUE(waitFor([this] { return sink_->streamVolume() == 70; })) << sink_->streamVolume();
  item("VolumeDown1")->trigger();
  EXPECT_TRUE(waitFor([this] { return sink_->streamVolume() == 60; })) << sink_->streamVolume();
  EXPECT_EQ(form2->surface().areaValue(QStringLiteral("Volume")), 60);
  item("Mute1")->trigger();
  EXPECT_TRUE(waitFor([this] { return sink_->streamMuted(); }));
  EXPECT_EQ(sink_->volume(), 100);
  EXPECT_FALSE(sink_->muted());
}

TEST_F(AudioWindows, ChannelMixPutsOneInputOnBothOutputs) {
  const QString left = playback::test::mediaFixture(QStringLiteral("left.wav"));
  ASSERT_FALSE(left.isEmpty());
  start({left});
  ASSERT_TRUE(playing());
  ASSERT_TRUE(stopped());
  auto levels = [this] {
    const std::vector<float> rec = playAndRecord();
    const auto l = loudPart(rec, 0), r = loudPart(rec, 1);
    return std::pair{levelDb(l, 1000), r.empty() ? -200.0 : levelDb(r, 1000)};
  };
  // Normal: the tone on the left only.
  const auto normal = levels();
  EXPECT_LT(normal.second, normal.first - 40);
  // The left mix from the menu: the left input on both speakers.
  item("MixesLeftChannel1")->trigger();
  EXPECT_TRUE(item("MixesLeftChannel1")->isChecked());
  ASSERT_NE(page<QAbstractButton>("spSkinButton24"), nullptr);
  EXPECT_TRUE(page<QAbstractButton>("spSkinButton24")->isChecked());
  const auto mixed = levels();
  EXPECT_NEAR(mixed.first, normal.first, 1.0);
  EXPECT_NEAR(mixed.second, normal.first, 1.0);
  // The right mix with its key: the silent right input on both.
  ASSERT_TRUE(core->handleKey(Qt::Key_BracketRight, Qt::NoModifier));
  EXPECT_TRUE(item("MixesRightChannel1")->isChecked());
  const std::vector<float> silent = playAndRecord();
  EXPECT_LT(audio::test::rms(audio::test::channel(silent, 2, 0)), 0.005);
  // Normal again from the page's button.
  page<QAbstractButton>("spSkinButton22")->click();
  EXPECT_TRUE(item("NormalOutput1")->isChecked());
  const auto back = levels();
  EXPECT_LT(back.second, back.first - 40);
}

TEST_F(AudioWindows, SpeakerModesChooseTheLayoutAndAModeChangeGoesOnWhereItWas) {
  const QString surround = playback::test::mediaFixture(QStringLiteral("surround.mkv"));
  ASSERT_FALSE(surround.isEmpty());
  qputenv("KORVANEDVD_SINK_SYNC", "1");  // positions in real time
  start({surround});
  ASSERT_TRUE(playing());
  // Stereo (mode 0, loaded by the page): the six AC-3 channels reach the server as two.
  ASSERT_TRUE(waitFor([this] { return sink_->streamChannels() == QList<int>{2}; }))
      << sink_->streamChannels().size();
  EXPECT_TRUE(item("AudioMode_1")->isChecked());

  // 5.1 ("6 speakers", mode 4) from the menu, three seconds in: the graph is rebuilt, the
  // stream comes as six channels, and the picture goes on within half a second of where it was.
  ASSERT_TRUE(waitFor([this] { return core->graph().positionNs().value_or(0) > 3'000'000'000; }));
  const std::int64_t before = *core->graph().positionNs();
  item("AudioMode_5")->trigger();
  EXPECT_EQ(settings::read(ae::Output), 4);
  EXPECT_TRUE(item("AudioMode_5")->isChecked());
  EXPECT_EQ(page<QComboBox>("spSkinComboBox2")->currentIndex(), 4);
  ASSERT_TRUE(playing());
  ASSERT_TRUE(waitFor([this] { return sink_->streamChannels() == QList<int>{6}; }))
      << sink_->streamChannels().size();
  // The seek back (100 ms after the start) has landed once the position is past the mark.
  ASSERT_TRUE(waitFor(
      [&] {
        const auto now = core->graph().positionNs();
        return now && *now >= before - 500'000'000 && *now <= before + 1'500'000'000;
      },
      5000));
  pause(300);
  const std::int64_t after = *core->graph().positionNs();
  EXPECT_LT(std::llabs(after - before - 300'000'000), 700'000'000) << before << " " << after;

  // The same mode again (the page loading after a skin switch) keeps the graph that plays.
  const auto* pipelineBefore = core->graph().elementOf(playback::kDspFilter);
  item("AudioMode_5")->trigger();
  EXPECT_EQ(core->graph().elementOf(playback::kDspFilter), pipelineBefore);
}

// Hand-edited audio settings that make no sense: the player starts and plays (the store reports
// the value it could not read); the values it cannot use change nothing.
TEST_F(AudioWindows, DamagedAudioSettingsLeaveThePlayerPlaying) {
  settings::closeAllStores();
  QDir().mkpath(platform::configFolder());
  QFile file(platform::configFolder() + QStringLiteral("/KorvaneDVD-cn.ini"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(
      "[Audio Effects]\n"
      "Output@Simple@Integer@0=42\n"
      "Volume@Simple@Integer@0=loud\n"
      "PresetID@Simple@Integer@0=25\n"
      "EQON@Simple@Identifier@0=true\n"
      "EQ3@Simple@Integer@0=9999\n"
      "EffectID@Simple@Integer@0=-7\n"
      "EffectON@Simple@Identifier@0=true\n"
      "Tonality@Simple@Integer@0=-100000\n"
      "TonalityON@Simple@Identifier@0=true\n");
  file.close();
  const QString tones = playback::test::mediaFixture(QStringLiteral("tones.wav"));
  start({tones});
  ASSERT_TRUE(playing());
  ASSERT_TRUE(stopped());
  // No such speaker mode: no layout is forced, the stream keeps its two channels.
  EXPECT_EQ(page<QComboBox>("spSkinComboBox2")->currentIndex(), -1);
  // The band is held in its slider's range; the pitch in its own.
  EXPECT_EQ(page<QSlider>("EQTrackBar4")->value(), 100);
  EXPECT_EQ(page<QSlider>("TonalityBar")->value(), 500);
  const std::vector<float> heard = playAndRecord();
  EXPECT_GT(audio::test::rms(loudPart(heard, 0)), 0.05);
  EXPECT_EQ(core->audio().volume(), 100);  // the unreadable volume reads as its default
}

// AC-3 passed through: with the option on and a digital output that takes it, the stream reaches
// the server as AC-3; off, or on an output that does not take it, as decoded PCM.
TEST_F(AudioWindows, Ac3PassesThroughToADigitalOutputWhenChosen) {
  const QString surround = playback::test::mediaFixture(QStringLiteral("surround.mkv"));
  ASSERT_FALSE(surround.isEmpty());
  TestSink digital(QStringLiteral("kvdigital%1").arg(QCoreApplication::applicationPid()),
                   QStringLiteral("ac3-iec61937"));
  ASSERT_TRUE(digital.loaded());
  qputenv("PULSE_SINK", digital.name().toUtf8());
  qputenv("KORVANEDVD_SINK_SYNC", "1");
  start({surround});
  ASSERT_TRUE(playing());
  EXPECT_TRUE(waitFor([&] { return digital.streamFormats() == QStringList{"pcm"}; }))
      << digital.streamFormats().join(',').toStdString();
  // The option, on the audio page: from the next start on.
  QCheckBox* box = page<QCheckBox>("PassthroughCheck");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isChecked());
  box->click();
  EXPECT_TRUE(settings::read(ae::Passthrough));
  ASSERT_TRUE(core->commands().run(QStringLiteral("Stop1")));
  ASSERT_TRUE(stopped());
  ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));
  ASSERT_TRUE(playing());
  EXPECT_TRUE(waitFor([&] { return digital.streamFormats() == QStringList{"ac3-iec61937"}; }))
      << digital.streamFormats().join(',').toStdString();

  // An output that takes only PCM gets the decoded stream, option or not.
  qputenv("PULSE_SINK", sink_->name().toUtf8());
  ASSERT_TRUE(core->commands().run(QStringLiteral("Stop1")));
  ASSERT_TRUE(stopped());
  ASSERT_TRUE(core->commands().run(QStringLiteral("Play1")));
  ASSERT_TRUE(playing());
  EXPECT_TRUE(waitFor([&] { return sink_->streamFormats() == QStringList{"pcm"}; }))
      << sink_->streamFormats().join(',').toStdString();
  form1->shutDown();  // the graph stops before the digital sink goes
}

#ifdef KV_DVD_MEDIA_DIR
// A DVD playing when the speaker mode changes: the graph is rebuilt and the disc goes on from
// the navigator's saved place, in the same title, with the new layout.
class AudioDvdWindows : public test::DvdWindowsFixture {
 protected:
  void SetUp() override {
    if (!routeToOwnSink(sink_, "kvdvdaudio"))
      GTEST_SKIP() << "no sound server (scripts/test.sh starts one)";
    ASSERT_TRUE(sink_->loaded());
    qputenv("KORVANEDVD_SINK_SYNC", "1");
    settings::write(ae::Output, 0);
  }
  void TearDown() override {
    test::DvdWindowsFixture::TearDown();
    sink_.reset();
    qunsetenv("PULSE_SINK");
    qputenv("KORVANEDVD_AUDIO_SINK", "fakesink");
  }
  std::unique_ptr<TestSink> sink_;
};

TEST_F(AudioDvdWindows, AModeChangeOnADvdGoesOnInTheSameTitle) {
  startDiscA();
  key(Qt::Key_Return);  // button 1: title 1 (8 s, English stereo audio)
  ASSERT_TRUE(playingTitle(1));
  ASSERT_TRUE(waitFor([this] { return sink_->streamChannels() == QList<int>{2}; }));
  ASSERT_TRUE(waitFor([this] { return core->state().position >= 3; }, 8000));
  const int before = core->state().position;
  item("AudioMode_5")->trigger();  // 5.1
  ASSERT_TRUE(waitFor([this] { return sink_->streamChannels() == QList<int>{6}; }))
      << sink_->streamChannels().size();
  ASSERT_TRUE(playingTitle(1));
  EXPECT_TRUE(waitFor([&] { return core->state().position >= before; }, 4000))
      << before << " " << core->state().position;
  EXPECT_LE(core->state().position, before + 2);
  EXPECT_FALSE(core->state().rerendering);
}
#endif  // KV_DVD_MEDIA_DIR

}  // namespace
}  // namespace kv::app
