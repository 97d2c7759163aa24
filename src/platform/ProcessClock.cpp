#include "platform/ProcessClock.h"

#include <QFile>

#include <unistd.h>
#include <ctime>

namespace kv::platform {

double millisecondsSinceProcessStart() {
  QFile stat(QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = stat.readAll();
  // The command name in parentheses may hold spaces; fields are counted after its ')'.
  const qsizetype close = text.lastIndexOf(')');
  if (close < 0) return -1;
  const QList<QByteArray> fields = text.mid(close + 2).split(' ');
  constexpr int kStartTimeAfterName = 19;  // field 22 (starttime); the state, field 3, is index 0
  if (fields.size() <= kStartTimeAfterName) return -1;
  bool ok = false;
  const double startTicks = fields[kStartTimeAfterName].toDouble(&ok);
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (!ok || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double nowMs =
      static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - startTicks * 1000.0 / static_cast<double>(ticksPerSecond);
}

}  // namespace kv::platform
