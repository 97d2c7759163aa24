#include "playback/TransportTables.h"

#include <cmath>

namespace kv::playback {

namespace {

constexpr FastScanItem kFastScanItems[] = {
    {"    1/4 X    ", "N14X2", "N14X1", 2},  {"    1/2 X    ", "N12X2", "N12X1", 5},
    {"    1 X    ", "N1X2", "N1X1", 0},      {"    2 X    ", "N2X2", "N2X1", 20},
    {"    4 X    ", "N4X2", "N4X1", 40},     {"    8 X    ", "N8X2", "N8X1", 80},
    {"    16 X    ", "N16X2", "N16X1", 160}, {"    32 X    ", "N32X2", "N32X1", 320},
};

constexpr SpeedItem kSpeedItems[] = {
    {"N02X1", "0.2 X", 200},  {"N03X1", "0.3 X", 300},  {"N04X1", "0.4 X", 400},
    {"N05X1", "0.5 X", 500},  {"N06X1", "0.6 X", 600},  {"N07X1", "0.7 X", 700},
    {"N08X1", "0.8 X", 800},  {"N09X1", "0.9 X", 900},  {"N16", "1 X", 1000},
    {"N110", "1.1 X", 1100},  {"N15X1", "1.2 X", 1200}, {"N111", "1.3 X", 1300},
    {"N20X1", "1.4 X", 1400}, {"N112", "1.5 X", 1500},  {"N16X3", "1.6 X", 1600},
    {"N113", "1.7 X", 1700},  {"N18X1", "1.8 X", 1800}, {"N114", "1.9 X", 1900},
    {"N20X2", "2.0 X", 2000},
};

constexpr SeekStepItem kSeekSteps[] = {
    {"Backward_5", "Forward_5", "Left/Right", 5},
    {"Backward_30", "Forward_30", "Ctrl+Left/Right", 30},
    {"Backward_1S", "Forward_1S", "Alt+Left/Right", 60},
    {"Backward_10S", "Forward_10S", "Shift+Left/Right", 600},
};

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

}  // namespace

std::span<const FastScanItem> fastScanItems() { return kFastScanItems; }

QString fastScanCaption(const FastScanItem& item, ScanDirection direction) {
  QString caption = QString::fromLatin1(item.caption);
  if (direction == ScanDirection::Backward && item.tag == 80) caption += QLatin1Char(' ');
  return caption;
}

int fastScanTagForRate(double rate) {
  for (const auto& item : kFastScanItems)
    if (item.tag != 0 && item.tag / 10.0 == rate) return item.tag;
  return 0;
}

std::span<const SpeedItem> speedItems() { return kSpeedItems; }

int speedAfterCommand(int permille, int commandTag) {
  switch (commandTag) {
    case 1: return permille > kMinSpeedPermille ? permille - kSpeedStepPermille : permille;
    case 2: return 1000;
    case 3: return permille < kMaxSpeedPermille ? permille + kSpeedStepPermille : permille;
    default: return permille;
  }
}

std::span<const SeekStepItem> seekStepItems() { return kSeekSteps; }

std::int64_t seekTargetNs(std::int64_t seconds, std::optional<std::int64_t> graphDurationNs,
                          std::int64_t durationSeconds) {
  const bool known = graphDurationNs && *graphDurationNs > 0;
  if (!known || durationSeconds <= 0) {
    // No whole-second duration to scale by: the second is stream time.
    std::int64_t target = seconds * kNsPerSecond;
    if (target < 0) target = 0;
    if (known && target > *graphDurationNs) target = *graphDurationNs;
    return target;
  }
  if (seconds <= 0) return 0;
  const __int128 num = static_cast<__int128>(seconds) * *graphDurationNs;
  const __int128 den = durationSeconds;
  __int128 q = num / den;
  const __int128 twiceRest = 2 * (num % den);
  if (twiceRest > den || (twiceRest == den && (q & 1) != 0)) ++q;
  if (q > *graphDurationNs) q = *graphDurationNs;
  return static_cast<std::int64_t>(q);
}

DvdTimeCode dvdTimeCodeOf(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const std::int64_t hours = seconds / 3600;
  DvdTimeCode tc;
  tc.hours = static_cast<std::uint8_t>(hours > 255 ? 255 : hours);
  tc.minutes = static_cast<std::uint8_t>((seconds - hours * 3600) / 60);
  tc.seconds = static_cast<std::uint8_t>(seconds % 60);
  tc.frames = 1;
  return tc;
}

std::optional<std::int64_t> goToTimeTarget(int hours, int minutes, int seconds,
                                           std::int64_t duration) {
  const std::int64_t target = std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds;
  if (target > duration) return std::nullopt;
  return target;
}

int pendingNumberAfter(int pending, int n) {
  if (n <= 0) return pending;
  return pending > 9 ? pending + n : n;
}

QString scanMessage(ScanDirection direction, double rate) {
  return QString::fromLatin1(direction == ScanDirection::Forward ? "Forward: " : "Backward: ") +
         QString::number(rate) + QLatin1Char('X');
}

QString speedMessage(int permille) {
  return QStringLiteral("PlayBack Speed: ") + QString::number(permille / 1000.0, 'f', 1) +
         QStringLiteral(" X");
}

}  // namespace kv::playback
