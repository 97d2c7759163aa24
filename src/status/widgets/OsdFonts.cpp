/*
 * Registers the on-screen display fonts with this process's font database. registerOsdFonts gets
 * the full-screen and window families from osdFontFamily, finds each family's .ttf under the data
 * folder, and hands it to registerFontFile. That function checks the file, adds it and returns the
 * families it brought. Failures are logged and give empty lists; the combined list is built once
 * and then reused.
 */
#include "status/widgets/OsdFonts.h"

#include "platform/Folders.h"
#include "status/Logging.h"
#include "status/OsdDisplay.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QtDebug>

namespace kv::status {

QStringList registerFontFile(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    qCWarning(lcStatus, "OSD font %s is missing", qUtf8Printable(path));
    return {};
  }
  const int id = QFontDatabase::addApplicationFont(path);
  if (id < 0) {
    qCWarning(lcStatus, "OSD font %s is not a usable font", qUtf8Printable(path));
    return {};
  }
  return QFontDatabase::applicationFontFamilies(id);
}

QStringList registerOsdFonts() {
  // The font database needs the GUI application; a call before it exists is not remembered.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    qCWarning(lcStatus, "OSD fonts: no GUI application yet, nothing registered");
    return {};
  }
  // The lambda runs once, on the first call that passes the GUI check; every later call returns
  // its list.
  static const QStringList families = [] {
    QStringList added;
    for (bool fullScreen : {true, false}) {
      const QString family = osdFontFamily(fullScreen);
      const QString path = platform::findDataFile(QStringLiteral("fonts/%1.ttf").arg(family));
      const QStringList found = registerFontFile(path);
      // A file that loads but names other families is only warned about; its families still count.
      if (!found.contains(family) && !found.isEmpty())
        qCWarning(lcStatus, "OSD font %s holds %s, not %s", qUtf8Printable(path),
                  qUtf8Printable(found.join(QStringLiteral(", "))), qUtf8Printable(family));
      added += found;
    }
    added.removeDuplicates();
    return added;
  }();
  return families;
}

}  // namespace kv::status
