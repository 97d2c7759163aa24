// Build tool: writes the program's icon (src/app/window/AppIcon.cpp) as the desktop's hicolor
// PNGs: <out>/<n>x<n>/apps/korvanedvd.png for each size given.
//   kv_render_icons OUT_FOLDER SIZE...
#include "app/window/AppIcon.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kv_render_icons OUT_FOLDER SIZE...\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString out = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0) return 2;
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/korvanedvd.png");
    if (!kv::app::drawAppIcon(size).save(path, "PNG")) {
      std::fprintf(stderr, "kv_render_icons: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
