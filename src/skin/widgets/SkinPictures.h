#pragma once
// The pictures a skin change of the main window takes from the skin working folder besides its
// skin file: the idle logo, the side panel's background and the tree icons.

#include <QList>
#include <QPixmap>
#include <QString>

namespace kv::skin {

struct SkinPictures {
  QPixmap logo;              // "DisplayLogo.gif": the video area while nothing plays
  QPixmap panelBackground;   // "CpBackground.gif": bookmark and capture pages
  QList<QPixmap> treeIcons;  // "0.bmp" .. "7.bmp", those present, in digit order
};

// Loads them from `folder`; missing files leave their picture null (the icon list shorter).
SkinPictures loadSkinPictures(const QString& folder);

}  // namespace kv::skin
