/*
 * Reads a skin information file and places the two skinned windows on a screen. placeWindows takes
 * the first row of kRows whose width limit covers the screen. It sizes and centres the main window
 * from that row, then hangs the control panel below it at the FormPos pair the row selects through
 * member pointers. readSkinInfo starts from SkinInfo's defaults and replaces only the keys that
 * parse.
 */
#include "skin/Placement.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <climits>

namespace kv::skin {

namespace {

struct PlacementRow {
  int maxScreenWidth;  // the row applies up to this width (inclusive)
  int width, height;
  int heightDivisor;  // the window is raised by screen height / this
  int FormPos::*left;
  int FormPos::*top;
};

// Rows must stay in ascending maxScreenWidth, because the first covering row wins; the INT_MAX row
// catches every wider screen.
constexpr PlacementRow kRows[] = {
    {800, 550, 412, 9, &FormPos::left800, &FormPos::top800},
    {INT_MAX, 600, 450, 12, &FormPos::left1024, &FormPos::top1024},
};

int readInt(QSettings& ini, const char* key, int fallback) {
  bool ok = false;
  const int value = ini.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
  return ok ? value : fallback;
}

}  // namespace

// Swaps the red and blue bytes and adds full alpha, so the default 0x800000 becomes 0xff000080.
std::uint32_t SkinInfo::panelArgb() const {
  return 0xff000000u | (panelColor & 0xff) << 16 | (panelColor & 0xff00) |
         (panelColor >> 16 & 0xff);
}

SkinInfo readSkinInfo(const QString& path) {
  SkinInfo info;
  if (!QDir::isAbsolutePath(path) || !QFileInfo(path).isFile()) return info;
  QSettings ini(path, QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("Panel"));
  bool ok = false;
  const qint64 colour =
      ini.value(QStringLiteral("PanelColor")).toString().trimmed().toLongLong(&ok);
  if (ok && colour >= 0 && colour <= 0xffffff) info.panelColor = std::uint32_t(colour);
  ini.endGroup();
  ini.beginGroup(QStringLiteral("FormPos"));
  info.formPos.left1024 = readInt(ini, "1024LEFT", info.formPos.left1024);
  info.formPos.top1024 = readInt(ini, "1024TOP", info.formPos.top1024);
  info.formPos.left800 = readInt(ini, "800LEFT", info.formPos.left800);
  info.formPos.top800 = readInt(ini, "800TOP", info.formPos.top800);
  ini.endGroup();
  return info;
}

Placement placeWindows(const QRect& screen, const FormPos& pos) {
  const PlacementRow* row = &kRows[0];
  for (const PlacementRow& r : kRows)
    if (screen.width() <= r.maxScreenWidth) {
      row = &r;
      break;
    }
  const int sw = screen.width(), sh = screen.height();
  const int left = (sw - row->width) / 2;
  // For example, a 1024 x 768 screen takes the second row: left = (1024 - 600) / 2 = 212 and top =
  // 159 - 768 / 12 = 95, and the panel then sits at 212 + 56, 95 + 450 + 8 = 268, 553 from the
  // screen's corner.
  const int top = (sh - row->height) / 2 - sh / row->heightDivisor;
  Placement p;
  p.mainWindow = QRect(screen.left() + left, screen.top() + top, row->width, row->height);
  p.controlPanel = QPoint(p.mainWindow.left() + pos.*(row->left),
                          p.mainWindow.top() + row->height + pos.*(row->top));
  return p;
}

}  // namespace kv::skin
