#include "app/VideoGeometry.h"

#include <algorithm>
#include <cmath>

namespace kv::app {

QSize displaySize(QSize frame, int parNumerator, int parDenominator) {
  if (parNumerator <= 0 || parDenominator <= 0) parNumerator = parDenominator = 1;
  const auto width =
      std::lround(static_cast<double>(frame.width()) * parNumerator / parDenominator);
  return {static_cast<int>(width), frame.height()};
}

QRect fittedVideoRect(QSize frame, int parNumerator, int parDenominator, QSize area) {
  if (frame.isEmpty() || area.isEmpty()) return {};
  if (parNumerator <= 0 || parDenominator <= 0) parNumerator = parDenominator = 1;
  const double aspect = static_cast<double>(frame.width()) * parNumerator /
                        (static_cast<double>(frame.height()) * parDenominator);
  int width = area.width();
  int height = static_cast<int>(std::lround(width / aspect));
  if (height > area.height()) {
    height = area.height();
    width = static_cast<int>(std::lround(height * aspect));
  }
  width = std::max(width, 1);
  height = std::max(height, 1);
  return {(area.width() - width) / 2, (area.height() - height) / 2, width, height};
}

std::optional<QPoint> framePointAt(QPointF at, const QRect& target, QSize frame) {
  if (target.isEmpty() || frame.isEmpty()) return std::nullopt;
  const double x = (at.x() - target.x()) * frame.width() / target.width();
  const double y = (at.y() - target.y()) * frame.height() / target.height();
  if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) return std::nullopt;
  return QPoint(int(x), int(y));
}

}  // namespace kv::app
