// KorvaneDVD Orlith: program entry. One optional source argument; options for scripts start
// with "--" (see CommandLine.h). Without a source the shipped demo clip plays.
#include "app/CommandLine.h"
#include "app/PlayerCore.h"
#include "app/RunReport.h"
#include "app/VideoView.h"
#include "platform/BuildConfig.h"
#include "platform/Folders.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr const char* kDemoClip = "demo/KorvaneDemo.mkv";

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("KorvaneDVD"));
  QApplication::setApplicationDisplayName(QStringLiteral("KorvaneDVD Orlith"));
  QApplication::setApplicationVersion(QStringLiteral(KV_VERSION));

  QTextStream err(stderr);
  const kv::app::CommandLine line = kv::app::parseCommandLine(QApplication::arguments().mid(1));
  for (const QString& problem : line.problems) err << "korvanedvd: " << problem << '\n';
  if (!line.problems.isEmpty()) {
    err << "usage: korvanedvd [--play-and-exit] [--report=FILE] [FILE]\n";
    return 2;
  }
  for (const QString& ignored : line.ignoredArguments)
    err << "korvanedvd: only the first argument is played; ignored: " << ignored << '\n';

  QString source = line.source;
  if (source.isEmpty()) {
    source = kv::platform::findDataFile(QString::fromLatin1(kDemoClip));
    if (source.isEmpty()) source = kv::platform::joinPath(kv::platform::shippedDataFolder(), QString::fromLatin1(kDemoClip));
  }

  kv::app::PlayerCore core;
  kv::app::VideoView window(core.graph().frames());
  window.setWindowTitle(QStringLiteral("KorvaneDVD Orlith"));
  QObject::connect(&core, &kv::app::PlayerCore::frameArrived, &window, &kv::app::VideoView::frameArrived);
  window.show();

  core.startUp();
  if (line.playAndExit) QObject::connect(&core, &kv::app::PlayerCore::sourceFinished, &app, &QApplication::quit);
  // Scripted runs start at once; the interactive start waits for the window.
  core.scheduleAutomaticPlay(source, line.playAndExit);
  if (qEnvironmentVariableIsSet("KORVANEDVD_QUIT_AFTER_MS"))
    QTimer::singleShot(qEnvironmentVariableIntValue("KORVANEDVD_QUIT_AFTER_MS"), &app, &QApplication::quit);

  app.exec();

  const kv::app::RunFacts facts = core.facts();
  window.close();
  core.shutDown();
  int status = 0;
  if (!line.reportPath.isEmpty()) {
    QString why;
    if (!kv::app::writeReport(facts, line.reportPath, &why)) {
      err << "korvanedvd: cannot write the report " << line.reportPath << ": " << why << '\n';
      status = 1;
    }
  }
  if (line.playAndExit && !facts.error.isEmpty()) {
    err << "korvanedvd: " << facts.error << '\n';
    status = 1;
  }
  return status;
}
