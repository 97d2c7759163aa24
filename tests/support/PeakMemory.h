#pragma once
// The process's peak resident memory, from a mark: for tests that show a hostile input is
// refused or handled without the memory its naive handling would take.
#include <QByteArray>
#include <QFile>

namespace kv::test {

// Resets the kernel's peak ("VmHWM") to the present resident size. False where the kernel
// does not allow it (then the peak cannot be measured from here).
inline bool markPeakMemory() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Peak and present resident memory in MiB ("VmHWM", "VmRSS"); -1 when unknown.
inline qint64 residentMiB(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) {
      bool ok = false;
      const qint64 kib = line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong(&ok);
      return ok ? kib / 1024 : -1;
    }
  return -1;
}

// How far the peak rose above the present size since markPeakMemory().
inline qint64 peakGrowthMiB(qint64 residentAtMark) { return residentMiB("VmHWM") - residentAtMark; }

}  // namespace kv::test
