#pragma once
// For tests of widgets: one QApplication for the whole test process (offscreen), made on
// first use, and a wait that keeps the event loop running. The test links Qt Widgets.
#include <QApplication>
#include <QElapsedTimer>

namespace kv::test {

inline QApplication& guiApp() {
  static int argc = 1;
  static char name[] = "kv-tests";
  static char* argv[] = {name, nullptr};
  static auto* instance = new QApplication(argc, argv);
  return *instance;
}

// Runs the event loop until `done` holds or `timeoutMs` passes; returns `done()`.
template <typename Done>
bool waitFor(Done done, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace kv::test
