#pragma once
// Runs the start-up probe (a separate process) and collects its output lines.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace kv::app::test {

struct ProbeResult {
  bool finished = false;
  int exitCode = -1;
  QStringList lines;
};

inline ProbeResult runProbe(const QStringList& arguments,
                            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                            int timeoutMs = 20000) {
  QProcess probe;
  probe.setProcessEnvironment(environment);
  probe.start(QStringLiteral(KV_STARTUP_PROBE), arguments);
  ProbeResult result;
  result.finished = probe.waitForFinished(timeoutMs);
  if (!result.finished) {
    probe.kill();
    probe.waitForFinished();
  }
  result.exitCode = probe.exitCode();
  result.lines = QString::fromLocal8Bit(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return result;
}

}  // namespace kv::app::test
