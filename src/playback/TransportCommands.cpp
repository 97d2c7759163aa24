#include "playback/TransportCommands.h"

#include "input/CommandRegistry.h"
#include "playback/Repeat.h"
#include "playback/Transport.h"
#include "playback/TransportTables.h"

namespace kv::playback {

void registerTransportCommands(input::CommandRegistry& commands, Transport& transport) {
  Transport& t = transport;
  // The "1 X" scan items (tag 0) are the play command.
  QStringList playPause{QStringLiteral("Play1")}, forward, backward;
  for (const FastScanItem& item : fastScanItems()) {
    const QString forwardName = QString::fromLatin1(item.forwardName);
    const QString backwardName = QString::fromLatin1(item.backwardName);
    if (item.tag == 0) {
      playPause << forwardName << backwardName;
    } else {
      forward << forwardName;
      backward << backwardName;
    }
  }
  commands.add(QStringLiteral("play-pause"), playPause, [&t](int) { t.playPause(); });
  commands.add(QStringLiteral("stop"), {QStringLiteral("Stop1")}, [&t](int) { t.stop(); });
  commands.add(QStringLiteral("step-frame"), {QStringLiteral("Step1")},
               [&t](int) { t.stepFrame(); });
  commands.add(QStringLiteral("fast-scan-forward"), forward,
               [&t](int tag) { t.fastScan(ScanDirection::Forward, tag); });
  commands.add(QStringLiteral("fast-scan-backward"), backward,
               [&t](int tag) { t.fastScan(ScanDirection::Backward, tag); });

  commands.add(
      QStringLiteral("step-speed"),
      {QStringLiteral("SpeedDown"), QStringLiteral("NormalSpeed"), QStringLiteral("SpeedUp")},
      [&t](int tag) { t.stepSpeed(tag); });
  QStringList speeds;
  for (const SpeedItem& item : speedItems()) speeds << QString::fromLatin1(item.name);
  commands.add(QStringLiteral("set-speed"), speeds, [&t](int permille) { t.setSpeed(permille); });

  commands.add(QStringLiteral("go-to-time"), {QStringLiteral("SpecifiedTime1")},
               [&t](int) { t.askGoToTime(); });
  // The Tag of a step item is its signed step, kept current by the jump captions.
  QStringList steps;
  for (const SeekStepItem& item : seekStepItems())
    steps << QString::fromLatin1(item.backwardName) << QString::fromLatin1(item.forwardName);
  commands.add(QStringLiteral("seek-by"), steps, [&t](int seconds) { t.seekBy(seconds); });
  commands.add(
      QStringLiteral("jump-to-mark"),
      {QStringLiteral("PositionA"), QStringLiteral("PositionB"), QStringLiteral("PositionC")},
      [&t](int tag) { t.jumpToMark(tag); });
}

void registerRepeatCommands(input::CommandRegistry& commands, Repeat& repeat) {
  // clang-format off
  static constexpr struct { const char* id; const char* control; RepeatMode mode; } kModes[] = {
    {"repeat-off",         "RepeatOff1",             RepeatMode::Off},
    {"repeat-title",       "RepeatTitle1",           RepeatMode::Title},
    {"repeat-chapter",     "RepeatChapter1",         RepeatMode::Chapter},
    {"repeat-a-b",         "ABRepeat1",              RepeatMode::AB},
    {"learning-5-seconds", "LearningMode05Seconds1", RepeatMode::Learning5},
    {"learning-10-seconds", "LearningMode10Seconds1", RepeatMode::Learning10},
    {"learning-15-seconds", "LearningMode15Seconds1", RepeatMode::Learning15},
    {"learning-20-seconds", "LearningMode20Seconds1", RepeatMode::Learning20},
  };
  // clang-format on
  for (const auto& m : kModes)
    commands.add(QLatin1String(m.id), {QLatin1String(m.control)},
                 [&repeat, mode = m.mode](int) { repeat.choose(mode); });
  commands.add(QStringLiteral("mark-a"), {QStringLiteral("SetA1")},
               [&repeat](int) { repeat.markA(); });
  commands.add(QStringLiteral("mark-b"), {QStringLiteral("SetB1")},
               [&repeat](int) { repeat.markB(); });
  commands.add(QStringLiteral("clear-a-b"), {QStringLiteral("ClearABPoint1")},
               [&repeat](int) { repeat.clearMarks(); });
}

}  // namespace kv::playback
