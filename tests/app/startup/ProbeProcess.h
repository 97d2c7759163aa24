#pragma once
// Runs the start-up probe (a separate process) and collects its output lines. The wait runs
// this thread's event loop, so a server of the test process can answer the probe meanwhile.
#include "support/GuiTest.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace kv::app::test {

struct ProbeResult {
  bool finished = false;
  int exitCode = -1;
  QStringList lines;
};

inline ProbeResult runProbe(
    const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
    int timeoutMs = 15000) {
  kv::test::guiApp();
  QProcess probe;
  probe.setProcessEnvironment(environment);
  probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  probe.start(QStringLiteral(KV_STARTUP_PROBE), arguments);
  ProbeResult result;
  result.finished =
      kv::test::waitFor([&] { return probe.state() == QProcess::NotRunning; }, timeoutMs);
  if (!result.finished) {
    probe.kill();
    probe.waitForFinished();
  }
  result.exitCode = probe.exitCode();
  result.lines = QString::fromLocal8Bit(probe.readAllStandardOutput())
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return result;
}

}  // namespace kv::app::test
