// KorvaneDVD Orlith: program entry.
#include "platform/BuildConfig.h"
#include "platform/Folders.h"

#include <QApplication>
#include <QLabel>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KorvaneDVD"));
  QApplication::setApplicationDisplayName(QStringLiteral("KorvaneDVD Orlith"));
  QApplication::setApplicationVersion(QStringLiteral(KV_VERSION));

  const QString about =
      QStringLiteral("KorvaneDVD Orlith %1\n"
                     "Playback is not built yet. Present so far: the program folders.\n"
                     "config: %2\ndata: %3\ncodecs: %4\n")
          .arg(QStringLiteral(KV_VERSION), kv::platform::configFolder(),
               kv::platform::shippedDataFolder(), kv::platform::codecFolder());
  QTextStream(stdout) << about;

  QLabel window(about);
  window.setObjectName(QStringLiteral("TForm1"));
  window.setWindowTitle(QStringLiteral("KorvaneDVD Orlith"));
  window.setMargin(24);
  window.show();
  if (qEnvironmentVariableIsSet("KORVANEDVD_QUIT_AFTER_MS"))
    QTimer::singleShot(qEnvironmentVariableIntValue("KORVANEDVD_QUIT_AFTER_MS"), &app,
                       &QApplication::quit);
  return app.exec();
}
