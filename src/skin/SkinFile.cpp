/*
 * Parses an INI skin file into a SkinFileSpec. readSkinFile checks the path, then reads the
 * required [Window] layout and an optional [Advanced] layout through readLayout. It then takes
 * window-wide settings from [Window], colours from [Menu] and [Tooltip], and finally each
 * [Area<n>] group in number order. Picture names must be plain file names and become paths in the
 * skin file's folder. A bad required entry fails the whole read with a reason prefixed by the
 * path, while malformed optional entries keep their defaults.
 */
#include "skin/SkinFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace kv::skin {

namespace {

struct KindName {
  const char* text;
  AreaKind kind;
};
// Kind values are matched case-insensitively against these words; a missing Kind means Button.
constexpr KindName kKinds[] = {
    {"Button", AreaKind::Button}, {"TwoState", AreaKind::TwoState}, {"Slider", AreaKind::Slider},
    {"Text", AreaKind::Text},     {"Switch", AreaKind::Switch},     {"Client", AreaKind::Client},
};

struct AnchorName {
  const char* text;
  std::uint8_t bit;
};
// Each recognised word of an Anchor value ORs in its bit; unknown words add nothing.
constexpr AnchorName kAnchors[] = {
    {"Left", AnchorLeft}, {"Right", AnchorRight}, {"Top", AnchorTop}, {"Bottom", AnchorBottom}};

// kMaxAreas caps the number of Area groups, and kMaxDimension bounds every coordinate, width and
// height read from the file.
constexpr int kMaxAreas = 1000;
constexpr int kMaxDimension = 8192;

// QSettings turns values holding commas into lists; join them back so texts survive.
QString text(const QSettings& ini, const QString& key, const QString& fallback = {}) {
  const QVariant v = ini.value(key);
  if (!v.isValid()) return fallback;
  if (v.userType() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
  return v.toString();
}

// Any part that is not an integer empties the whole result, so callers see a wrong count and
// reject the value: "10 20 x" gives {}, as does an empty string.
std::vector<int> numbers(const QString& value) {
  std::vector<int> out;
  for (const QString& part : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = part.toInt(&ok);
    if (!ok) return {};
    out.push_back(n);
  }
  return out;
}

// Needs exactly four numbers, with width and height in 1..8192 and x and y within -8192..8192; for
// example "0 0 0 5" is refused.
std::optional<QRect> rectFrom(const QString& value) {
  const auto n = numbers(value);
  if (n.size() != 4 || n[2] <= 0 || n[3] <= 0 || n[2] > kMaxDimension || n[3] > kMaxDimension ||
      std::abs(n[0]) > kMaxDimension || std::abs(n[1]) > kMaxDimension)
    return std::nullopt;
  return QRect(n[0], n[1], n[2], n[3]);
}

std::optional<QSize> sizeFrom(const QString& value) {
  const auto n = numbers(value);
  if (n.size() != 2 || n[0] <= 0 || n[1] <= 0 || n[0] > kMaxDimension || n[1] > kMaxDimension)
    return std::nullopt;
  return QSize(n[0], n[1]);
}

// A picture name must stay inside the skin's folder.
bool plainFileName(const QString& name) {
  // Refuses empty names, names with either slash, and "." and ".."; "a..b" passes.
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         name != QLatin1String("..") && name != QLatin1String(".");
}

// The pictures default in a chain: Normal falls back to Picture, and Hover, Down and Disabled fall
// back to Normal, so a single Picture key is enough. Invalid Drag rectangles are dropped silently.
// The group is closed before the Size check, so the failure return leaves no group open.
Result<SkinLayout> readLayout(QSettings& ini, const QString& group, const QString& folder) {
  SkinLayout layout;
  ini.beginGroup(group);
  const auto size = sizeFrom(text(ini, QStringLiteral("Size")));
  LayoutPictures& p = layout.pictures;
  p.base = text(ini, QStringLiteral("Picture"));
  p.normal = text(ini, QStringLiteral("Normal"), p.base);
  p.hover = text(ini, QStringLiteral("Hover"), p.normal);
  p.down = text(ini, QStringLiteral("Down"), p.normal);
  p.disabled = text(ini, QStringLiteral("Disabled"), p.normal);
  for (const QString& r :
       text(ini, QStringLiteral("Drag")).split(QLatin1Char('|'), Qt::SkipEmptyParts))
    if (const auto rect = rectFrom(r.trimmed())) layout.dragRects.push_back(*rect);
  ini.endGroup();
  if (!size) return failure(QStringLiteral("[%1] has no valid Size").arg(group));
  layout.size = *size;
  // All five names are checked after the fallbacks, so a layout with neither Picture nor Normal
  // fails.
  for (QString* name : {&p.base, &p.normal, &p.hover, &p.down, &p.disabled}) {
    if (!plainFileName(*name))
      return failure(QStringLiteral("[%1] names no usable Picture").arg(group));
    *name = folder + QLatin1Char('/') + *name;
  }
  return layout;
}

// A missing or unparseable colour keeps the fallback.
std::uint32_t colorOr(const QSettings& ini, const char* key, std::uint32_t fallback) {
  return parseColor(text(ini, QLatin1String(key))).value_or(fallback);
}

}  // namespace

std::optional<std::uint32_t> parseColor(const QString& value) {
  const QString t = value.trimmed();
  // The length check counts the '#'. "#336699" becomes 0xff336699, and "#80336699" keeps its own
  // alpha 0x80.
  if (!t.startsWith(QLatin1Char('#')) || (t.size() != 7 && t.size() != 9)) return std::nullopt;
  bool ok = false;
  std::uint32_t v = t.mid(1).toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  if (t.size() == 7) v |= 0xff000000u;
  return v;
}

// Linear search that returns the first area of that name, or nullptr when there is none.
const AreaSpec* SkinFileSpec::area(const QString& name) const {
  const auto it =
      std::find_if(areas.begin(), areas.end(), [&](const AreaSpec& a) { return a.name == name; });
  return it == areas.end() ? nullptr : &*it;
}

// Names of one layout's areas, in file order; 0 is normal and 1 is advanced.
QStringList SkinFileSpec::areaNames(int layout) const {
  QStringList names;
  for (const AreaSpec& a : areas)
    if (a.layout == layout) names << a.name;
  return names;
}

Result<SkinFileSpec> readSkinFile(const QString& path) {
  auto failed = [&](const QString& reason) {
    return failure(path + QStringLiteral(": ") + reason);
  };
  // Skin files are only read from the working folder, named in full: a relative name would be
  // looked up in whatever the current folder is.
  if (!QDir::isAbsolutePath(path)) return failed(QStringLiteral("not a path in a skin folder"));
  if (!QFileInfo(path).isFile()) return failed(QStringLiteral("missing"));
  QSettings ini(path, QSettings::IniFormat);
  if (ini.status() != QSettings::NoError) return failed(QStringLiteral("not readable"));
  const QString folder = QFileInfo(path).absolutePath();

  SkinFileSpec skinFile;
  // [Window] must give a valid layout. [Advanced] is optional, but once present it must be valid
  // too.
  auto normal = readLayout(ini, QStringLiteral("Window"), folder);
  if (!normal) return failed(normal.error());
  skinFile.layouts.push_back(std::move(*normal));
  if (ini.childGroups().contains(QStringLiteral("Advanced"))) {
    auto advanced = readLayout(ini, QStringLiteral("Advanced"), folder);
    if (!advanced) return failed(advanced.error());
    skinFile.layouts.push_back(std::move(*advanced));
  }

  ini.beginGroup(QStringLiteral("Window"));
  skinFile.title = text(ini, QStringLiteral("Title"));
  skinFile.transparentColor = parseColor(text(ini, QStringLiteral("TransparentColor")));
  // The window is resizable only when Resize equals "Frame", ignoring case.
  skinFile.resizable =
      text(ini, QStringLiteral("Resize")).compare(QLatin1String("Frame"), Qt::CaseInsensitive) == 0;
  // Margins apply only with exactly four numbers; otherwise they stay empty.
  if (const auto m = numbers(text(ini, QStringLiteral("Margins"))); m.size() == 4)
    skinFile.margins = QMargins(m[0], m[1], m[2], m[3]);
  // layouts[0] exists here because the normal layout was read successfully above.
  skinFile.minimumSize =
      sizeFrom(text(ini, QStringLiteral("MinSize"))).value_or(skinFile.layouts[0].size);
  skinFile.fontFamily = text(ini, QStringLiteral("Font"), skinFile.fontFamily);
  // A missing or non-numeric FontSize reads as 0 and becomes 12; "300" is clamped to 200.
  skinFile.fontPixels = std::clamp(text(ini, QStringLiteral("FontSize")).toInt(), 0, 200);
  if (skinFile.fontPixels == 0) skinFile.fontPixels = 12;
  skinFile.textColor = colorOr(ini, "TextColor", skinFile.textColor);
  skinFile.clientColor = colorOr(ini, "ClientColor", skinFile.clientColor);
  ini.endGroup();

  ini.beginGroup(QStringLiteral("Menu"));
  skinFile.menu.background = colorOr(ini, "Background", skinFile.menu.background);
  skinFile.menu.text = colorOr(ini, "Text", skinFile.menu.text);
  skinFile.menu.selected = colorOr(ini, "Selected", skinFile.menu.selected);
  skinFile.menu.selectedText = colorOr(ini, "SelectedText", skinFile.menu.selectedText);
  skinFile.menu.border = colorOr(ini, "Border", skinFile.menu.border);
  skinFile.menu.disabledText = colorOr(ini, "DisabledText", skinFile.menu.disabledText);
  ini.endGroup();
  ini.beginGroup(QStringLiteral("Tooltip"));
  skinFile.tooltip.background = colorOr(ini, "Background", skinFile.tooltip.background);
  skinFile.tooltip.text = colorOr(ini, "Text", skinFile.tooltip.text);
  skinFile.tooltip.border = colorOr(ini, "Border", skinFile.tooltip.border);
  ini.endGroup();

  // Areas are the groups "Area<number>", taken in number order.
  std::vector<std::pair<int, QString>> groups;
  // The suffix after "Area" must be an integer: "AreaX" and a bare "Area" are skipped. Sorting the
  // pairs puts Area2 before Area10.
  for (const QString& g : ini.childGroups()) {
    if (!g.startsWith(QLatin1String("Area"))) continue;
    bool ok = false;
    const int n = g.mid(4).toInt(&ok);
    if (ok) groups.emplace_back(n, g);
  }
  // The count is checked before any area is parsed.
  if (groups.size() > kMaxAreas) return failed(QStringLiteral("too many areas"));
  std::sort(groups.begin(), groups.end());
  for (const auto& [number, group] : groups) {
    ini.beginGroup(group);
    AreaSpec a;
    a.name = text(ini, QStringLiteral("Name"));
    const QString layout = text(ini, QStringLiteral("Layout"), QStringLiteral("Normal"));
    const QString kind = text(ini, QStringLiteral("Kind"), QStringLiteral("Button"));
    const auto rect = rectFrom(text(ini, QStringLiteral("Rect")));
    const auto kindIt = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindName& k) {
      return kind.compare(QLatin1String(k.text), Qt::CaseInsensitive) == 0;
    });
    if (a.name.isEmpty() || !rect || kindIt == std::end(kKinds)) {
      ini.endGroup();
      return failed(QStringLiteral("[%1] needs Name, Rect and a known Kind").arg(group));
    }
    // Advanced maps to 1 and Normal (the default) to 0; any other word fails the read.
    if (layout.compare(QLatin1String("Advanced"), Qt::CaseInsensitive) == 0)
      a.layout = 1;
    else if (layout.compare(QLatin1String("Normal"), Qt::CaseInsensitive) != 0) {
      ini.endGroup();
      return failed(QStringLiteral("[%1] has an unknown Layout").arg(group));
    }
    // An area in the advanced layout needs the file to have an [Advanced] group.
    if (a.layout >= int(skinFile.layouts.size())) {
      ini.endGroup();
      return failed(QStringLiteral("[%1] is in a layout the file lacks").arg(group));
    }
    a.rect = *rect;
    a.kind = kindIt->kind;
    // A non-empty Anchor replaces the default Left|Top, and any missing side is filled in: "Right
    // Bottom" gives 10, "Bottom" gives 8 | 1 = 9, and "Foo" gives 1 | 4 = 5.
    if (const QString anchors = text(ini, QStringLiteral("Anchor")); !anchors.isEmpty()) {
      a.anchors = 0;
      for (const QString& word : anchors.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        for (const AnchorName& an : kAnchors)
          if (word.compare(QLatin1String(an.text), Qt::CaseInsensitive) == 0) a.anchors |= an.bit;
      if (!(a.anchors & (AnchorLeft | AnchorRight))) a.anchors |= AnchorLeft;
      if (!(a.anchors & (AnchorTop | AnchorBottom))) a.anchors |= AnchorTop;
    }
    // Range applies only as two numbers with the first below the second; otherwise the area keeps
    // 0..100.
    if (const auto range = numbers(text(ini, QStringLiteral("Range")));
        range.size() == 2 && range[0] < range[1]) {
      a.minimum = range[0];
      a.maximum = range[1];
    }
    a.vertical = text(ini, QStringLiteral("Orientation"))
                     .compare(QLatin1String("Vertical"), Qt::CaseInsensitive) == 0;
    a.fill = ini.value(QStringLiteral("Fill")).toBool();
    a.thumb = text(ini, QStringLiteral("Thumb"));
    // A missing ThumbFrames means 1; values are clamped to 1..4, one frame per state.
    a.thumbFrames = std::clamp(ini.value(QStringLiteral("ThumbFrames"), 1).toInt(), 1, 4);
    a.fontFamily = text(ini, QStringLiteral("Font"));
    // FontSize 0, also the result when the key is missing, means the window's size; values are
    // clamped to 0..200.
    a.fontPixels = std::clamp(ini.value(QStringLiteral("FontSize"), 0).toInt(), 0, 200);
    a.bold = ini.value(QStringLiteral("Bold")).toBool();
    // A missing or unparseable Color leaves 0, which means the window's colour.
    a.color = parseColor(text(ini, QStringLiteral("Color"))).value_or(0);
    const QString align = text(ini, QStringLiteral("Align"));
    // Center maps to 0 and Right to 1; any other text, including none, means left (-1).
    a.align = align.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0  ? 0
              : align.compare(QLatin1String("Right"), Qt::CaseInsensitive) == 0 ? 1
                                                                                : -1;
    a.text = text(ini, QStringLiteral("Text"));
    a.frames = text(ini, QStringLiteral("Frames"));
    // A missing FrameCount means 1; values are clamped to 1..64.
    a.frameCount = std::clamp(ini.value(QStringLiteral("FrameCount"), 1).toInt(), 1, 64);
    a.values = text(ini, QStringLiteral("Values")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ini.endGroup();
    // Thumb and Frames may be empty here, but when given they must be plain names, and they become
    // paths in the skin's folder.
    for (QString* picture : {&a.thumb, &a.frames}) {
      if (picture->isEmpty()) continue;
      if (!plainFileName(*picture))
        return failed(QStringLiteral("[%1] names a picture outside the skin").arg(group));
      *picture = folder + QLatin1Char('/') + *picture;
    }
    // A slider cannot be drawn without its thumb picture, nor a switch without its frames, so each
    // fails the read.
    if (a.kind == AreaKind::Slider && a.thumb.isEmpty())
      return failed(QStringLiteral("[%1] is a slider without Thumb").arg(group));
    if (a.kind == AreaKind::Switch && a.frames.isEmpty())
      return failed(QStringLiteral("[%1] is a switch without Frames").arg(group));
    // Areas are appended in group-number order, which is the order in which later areas lie on
    // top.
    skinFile.areas.push_back(std::move(a));
  }
  return skinFile;
}

}  // namespace kv::skin
