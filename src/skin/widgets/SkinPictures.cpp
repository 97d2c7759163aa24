#include "skin/widgets/SkinPictures.h"

#include "platform/Folders.h"

#include <QDir>

namespace kv::skin {

SkinPictures loadSkinPictures(const QString& folder) {
  SkinPictures p;
  if (!QDir::isAbsolutePath(folder)) return p;  // no working folder: no pictures
  p.logo.load(kv::platform::joinPath(folder, QStringLiteral("DisplayLogo.gif")));
  p.panelBackground.load(kv::platform::joinPath(folder, QStringLiteral("CpBackground.gif")));
  for (int digit = 0; digit <= 7; ++digit) {
    QPixmap icon;
    // An icon's index is its position among the files present.
    if (icon.load(kv::platform::joinPath(folder, QStringLiteral("%1.bmp").arg(digit))))
      p.treeIcons << icon;
  }
  return p;
}

}  // namespace kv::skin
