/*
 * Reads a look from an INI file into a Style. The Skin keys set the name, shape, window radius and
 * panel colour, and each colour key is parsed with QColor::fromString. A bad colour does not stop
 * the reading, so every key is still read. The result fails when the path is not a regular file,
 * when any colour is invalid, or when the name is empty.
 */
#include "ArtStyle.h"

#include <QFileInfo>
#include <QSettings>

namespace kv::skin::art {

Result<Style> readStyle(const QString& path) {
  // isFile also rejects a directory; QSettings on such a path would only yield empty values.
  if (!QFileInfo(path).isFile()) return failure(path + QStringLiteral(": missing"));
  QSettings ini(path, QSettings::IniFormat);
  Style s;
  s.name = ini.value(QStringLiteral("Skin/Name")).toString();
  const QString shape = ini.value(QStringLiteral("Skin/Shape")).toString();
  // Matching is exact and case-sensitive, so any other text or a missing key gives Flat.
  s.shape = shape == QLatin1String("Glass")   ? Shape::Glass
            : shape == QLatin1String("Bevel") ? Shape::Bevel
                                              : Shape::Flat;
  s.windowRadius = ini.value(QStringLiteral("Skin/WindowRadius")).toInt();
  // A missing key gives 8388608, the same as the struct's default; non-numeric text gives 0.
  s.panelColor = ini.value(QStringLiteral("Skin/PanelColor"), 8388608).toLongLong();
  QString error;
  // Each bad key overwrites error, so only the last bad key is named; the invalid colour is still
  // stored.
  auto colour = [&](const char* key) {
    // A missing key reads as an empty string, which does not parse, so every colour key is
    // required.
    const QColor c = QColor::fromString(ini.value(QLatin1String(key)).toString());
    if (!c.isValid()) error = path + QStringLiteral(": bad colour ") + QLatin1String(key);
    return c;
  };
  s.frameTop = colour("Colors/FrameTop");
  s.frameBottom = colour("Colors/FrameBottom");
  s.edge = colour("Colors/Edge");
  s.edgeLight = colour("Colors/EdgeLight");
  s.title = colour("Colors/Title");
  s.face = colour("Colors/Face");
  s.faceHover = colour("Colors/FaceHover");
  s.faceDown = colour("Colors/FaceDown");
  s.faceBorder = colour("Colors/FaceBorder");
  s.glyph = colour("Colors/Glyph");
  s.glyphHover = colour("Colors/GlyphHover");
  s.glyphDown = colour("Colors/GlyphDown");
  s.glyphDisabled = colour("Colors/GlyphDisabled");
  s.accent = colour("Colors/Accent");
  s.lcd = colour("Colors/Lcd");
  s.lcdBorder = colour("Colors/LcdBorder");
  s.lcdText = colour("Colors/LcdText");
  s.lcdDim = colour("Colors/LcdDim");
  s.track = colour("Colors/Track");
  s.trackFill = colour("Colors/TrackFill");
  s.video = colour("Colors/Video");
  s.menuBackground = colour("Menu/Background");
  s.menuText = colour("Menu/Text");
  s.menuSelected = colour("Menu/Selected");
  s.menuSelectedText = colour("Menu/SelectedText");
  s.menuBorder = colour("Menu/Border");
  s.menuDisabled = colour("Menu/DisabledText");
  s.tipBackground = colour("Tooltip/Background");
  s.tipText = colour("Tooltip/Text");
  s.tipBorder = colour("Tooltip/Border");
  s.dialogClient = colour("Dialog/Client");
  s.dialogText = colour("Dialog/Text");
  // An empty name fails with whatever error holds, which is empty when all colours parsed.
  if (!error.isEmpty() || s.name.isEmpty()) return failure(error);
  return s;
}

}  // namespace kv::skin::art
