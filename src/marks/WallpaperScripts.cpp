#include "marks/WallpaperScripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <algorithm>

namespace kv::marks {

namespace {

struct StyleNames {
  WallpaperStyle style;
  const char* gsettingsOption;
  int plasmaFillMode;  // Qt Quick's Image.fillMode: Stretch 0, Tile 3, Pad 6
  int xfceImageStyle;
};

// clang-format off
constexpr StyleNames kStyles[] = {
  // style                     GSettings     Plasma  Xfce
  {WallpaperStyle::Centred,   "centered",   6,      1},
  {WallpaperStyle::Tiled,     "wallpaper",  3,      2},
  {WallpaperStyle::Stretched, "stretched",  0,      3},
};
// clang-format on

const StyleNames& namesOf(WallpaperStyle style) {
  for (const StyleNames& names : kStyles)
    if (names.style == style) return names;
  return kStyles[0];
}

// A JSON string literal, which is also a valid JavaScript string literal.
QString jsonStringLiteral(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  // "[" literal "]"
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace

const char* gsettingsPictureOption(WallpaperStyle style) { return namesOf(style).gsettingsOption; }
int plasmaFillMode(WallpaperStyle style) { return namesOf(style).plasmaFillMode; }
int xfceImageStyle(WallpaperStyle style) { return namesOf(style).xfceImageStyle; }

QString plasmaWallpaperScript(const QString& picturePath, WallpaperStyle style) {
  const QString url = QUrl::fromLocalFile(picturePath).toString(QUrl::FullyEncoded);
  // Joined, not through arg(): the URL holds "%" signs that arg() could take for placeholders.
  return QStringLiteral("var image = ") + jsonStringLiteral(url) +
         QStringLiteral(";\nvar fillMode = ") + QString::number(plasmaFillMode(style)) +
         QStringLiteral(
             ";\n"
             "var all = desktops();\n"
             "for (var i = 0; i < all.length; ++i) {\n"
             "  var d = all[i];\n"
             "  d.wallpaperPlugin = \"org.kde.image\";\n"
             "  d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
             "  d.writeConfig(\"Image\", image);\n"
             "  d.writeConfig(\"FillMode\", fillMode);\n"
             "}\n");
}

std::vector<XfceBackdrop> xfceBackdrops(const QStringList& propertyNames) {
  static const QString kLastImage = QStringLiteral("/last-image");
  std::vector<XfceBackdrop> backdrops;
  for (const QString& name : propertyNames) {
    if (!name.endsWith(kLastImage) || name.size() == kLastImage.size()) continue;
    const QString base = name.chopped(kLastImage.size());
    backdrops.push_back({name, base + QStringLiteral("/image-style")});
  }
  std::sort(backdrops.begin(), backdrops.end(),
            [](const XfceBackdrop& a, const XfceBackdrop& b) { return a.lastImage < b.lastImage; });
  backdrops.erase(std::unique(backdrops.begin(), backdrops.end()), backdrops.end());
  return backdrops;
}

}  // namespace kv::marks
