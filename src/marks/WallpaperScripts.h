#pragma once
// The pure parts of setting the wallpaper: each desktop's names for the three styles, the
// Plasma shell script and the choice of Xfce's backdrop properties. No D-Bus, no GSettings.

#include "marks/Wallpaper.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kv::marks {

// The GSettings "picture-options" nick (GNOME, Budgie, Cinnamon and MATE share them).
const char* gsettingsPictureOption(WallpaperStyle style);
// org.kde.image's FillMode (Qt's Image.fillMode values).
int plasmaFillMode(WallpaperStyle style);
// Xfce's backdrop image-style.
int xfceImageStyle(WallpaperStyle style);

// The script for org.kde.PlasmaShell.evaluateScript that puts the picture, as a file URL, on
// every desktop with org.kde.image and the style's fill mode. The URL enters the script only
// as a JSON string literal, so no file name can change what the script does.
QString plasmaWallpaperScript(const QString& picturePath, WallpaperStyle style);

// One backdrop of Xfce's desktop (a monitor's workspace): its picture and its style property.
struct XfceBackdrop {
  QString lastImage;
  QString imageStyle;
  bool operator==(const XfceBackdrop&) const = default;
};

// The backdrops among the property names of channel xfce4-desktop: every ".../last-image" with
// the ".../image-style" beside it, sorted by name.
std::vector<XfceBackdrop> xfceBackdrops(const QStringList& propertyNames);

}  // namespace kv::marks
