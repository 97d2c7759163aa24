#include "status/TimeText.h"

namespace kv::status {

QString hmsText(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const std::int64_t ofDay = seconds % 86400;
  return QStringLiteral("%1:%2:%3")
      .arg(ofDay / 3600, 2, 10, QLatin1Char('0'))
      .arg(ofDay / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
}

QString twoDigits(std::int64_t value) {
  if (value < 0) return QLatin1Char('-') + twoDigits(-value);
  return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

int sliderValue(std::int64_t position, std::int64_t duration) {
  if (position <= 0 || duration <= 0) return 0;
  return static_cast<int>(position * 200 / duration);
}

}  // namespace kv::status
