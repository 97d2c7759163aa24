// A second process for the start-up tests: claims the single instance, or reports the audio and
// video checks, in an environment of its own. Prints one result per line on stdout.
//   startup_probe claim <key> [<file>]   "first" then "restored" when asked; or "second"
//   startup_probe audio [timeoutMs]      the audio sink count
//   startup_probe video                  "usable" or "unusable: <why>"
//   startup_probe screensaver            how the screen saver is held off, then after release
#include "app/startup/AudioOutputCheck.h"
#include "app/startup/ScreenSaver.h"
#include "app/startup/SingleInstance.h"
#include "app/startup/VideoOutputCheck.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void say(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

int claim(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  kv::app::SingleInstance instance(QString::fromLocal8Bit(argv[2]));
  if (!instance.claim()) {
    say(QStringLiteral("second"));
    return 0;
  }
  say(QStringLiteral("first"));
  QObject::connect(&instance, &kv::app::SingleInstance::restoreRequested, &app, [] {
    say(QStringLiteral("restored"));
    QCoreApplication::exit(0);
  });
  QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(3); });
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "claim") == 0) return claim(argc, argv);
  if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "audio") == 0) {
    say(QString::number(argc == 3 ? kv::app::audioOutputCount(std::atoi(argv[2]))
                                  : kv::app::audioOutputCount()));
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "video") == 0) {
    QGuiApplication app(argc, argv);
    const kv::Result<> usable = kv::app::videoOutputUsable();
    say(usable ? QStringLiteral("usable") : QStringLiteral("unusable: ") + usable.error());
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "screensaver") == 0) {
    QGuiApplication app(argc, argv);
    using Method = kv::app::ScreenSaver::Method;
    auto name = [](Method m) {
      return m == Method::DBus  ? QStringLiteral("dbus")
             : m == Method::X11 ? QStringLiteral("x11")
                                : QStringLiteral("none");
    };
    kv::app::ScreenSaver saver;
    saver.setInhibited(true);
    say(name(saver.method()));
    saver.setInhibited(false);
    say(name(saver.method()));
    return 0;
  }
  std::fprintf(
      stderr,
      "usage: startup_probe claim <key> [file] | audio [timeoutMs] | video | screensaver\n");
  return 2;
}
