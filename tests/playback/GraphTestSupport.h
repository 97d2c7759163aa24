#pragma once
// A Qt event loop for graph tests, and waiting on it.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace kv::playback::test {

inline void ensureApp() {
  static int argc = 1;
  static char name[] = "playback";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// Runs the event loop until `done` holds or `timeoutMs` passed; returns `done()`.
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

inline void spinFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace kv::playback::test
