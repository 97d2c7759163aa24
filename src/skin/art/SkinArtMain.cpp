// Builds one shipped skin package from a look (styles/*.ini) and the shared area layout:
//   kv_skin_art <style.ini> <output.Theme> [<folder to also write the files into>]
// Every picture is drawn here; nothing binary lives in the repository.

#include "ArtDisplays.h"
#include "ArtLayout.h"
#include "ArtPaint.h"
#include "ArtStyle.h"
#include "GifWriter.h"
#include "skin/ThemeArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

using namespace kv::skin;
using namespace kv::skin::art;

namespace {

// Packaged files carry a fixed date, so a rebuild gives the same package.
const QDateTime kStamp(QDate(2026, 1, 1), QTime(12, 0));

// RGB888 drops alpha, so the key colour is stored as a plain opaque colour; a failed save leaves
// the array empty.
QByteArray bmp(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
  return bytes;
}

// Gives #rrggbb without alpha, the form written into the .fsk files.
QString hex(const QColor& c) { return c.name(QColor::HexRgb); }

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Button: return "Button";
    case Kind::TwoState: return "TwoState";
    case Kind::Slider: return "Slider";
    case Kind::Text: return "Text";
    case Kind::Switch: return "Switch";
    case Kind::Client: return "Client";
  }
  // Reached only for a value outside the listed enumerators.
  return "Button";
}

// Files keep the order they were added in and all get the fixed stamp; duplicate names are not
// checked.
struct Package {
  std::vector<ThemeFile> files;
  void add(const QString& name, const QByteArray& data) {
    files.push_back({name.toUtf8(), data, kStamp});
  }
};

// Pictures of one layout and the lines of its section.
QString layoutSection(Package& pkg, const ArtWindow& w, bool advanced, const QString& prefix,
                      const Style& s) {
  // The three arrays run in parallel: for example index 2 draws the Hover state, stores it as
  // main_hover.bmp and writes Hover=main_hover.bmp.
  const State states[] = {State::Base, State::Normal, State::Hover, State::Down, State::Disabled};
  const char* keys[] = {"Picture", "Normal", "Hover", "Down", "Disabled"};
  const char* suffix[] = {"base", "normal", "hover", "down", "disabled"};
  // The advanced layout has its own size, and the Size line uses the size being drawn.
  const QSize size = advanced ? w.advancedSize : w.size;
  QString text = QStringLiteral("Size=%1 %2\n").arg(size.width()).arg(size.height());
  for (int i = 0; i < 5; ++i) {
    const QString file = QStringLiteral("%1_%2.bmp").arg(prefix, QLatin1String(suffix[i]));
    pkg.add(file, bmp(paintWindow(w, advanced, states[i], s)));
    text += QStringLiteral("%1=%2\n").arg(QLatin1String(keys[i]), file);
  }
  return text;
}

// Builds one area's section body. Layout=Advanced marks areas of the advanced part, and the
// remaining lines depend on the kind.
QString areaLines(const ArtArea& a, bool advanced, const Style& s) {
  QString t = QStringLiteral("Name=%1\n").arg(QString::fromUtf8(a.name));
  if (advanced) t += QStringLiteral("Layout=Advanced\n");
  t += QStringLiteral("Kind=%1\nRect=%2 %3 %4 %5\n")
           .arg(QLatin1String(kindName(a.kind)))
           .arg(a.x)
           .arg(a.y)
           .arg(a.w)
           .arg(a.h);
  if (a.anchors) t += QStringLiteral("Anchor=%1\n").arg(QLatin1String(a.anchors));
  const QString name = QString::fromUtf8(a.name);
  if (a.kind == Kind::Slider) {
    // Names beginning with Navigational are the seek bar, with range 0 to 200 and the seek thumb;
    // other sliders get 0 to 100 and the volume thumb. ThumbFrames=4 matches the four frames that
    // paintThumb draws.
    const bool seek = name.startsWith(QLatin1String("Navigational"));
    t += QStringLiteral("Range=0 %1\nFill=true\nThumb=%2\nThumbFrames=4\n")
             .arg(seek ? 200 : 100)
             .arg(seek ? QStringLiteral("seek_thumb.bmp") : QStringLiteral("volume_thumb.bmp"));
  } else if (a.kind == Kind::Text) {
    const bool caption = name == QLatin1String("Caption");
    const bool message = name == QLatin1String("Message");
    t += QStringLiteral("FontSize=%1\n").arg(a.fontPixels);
    // Caption and Message keep the window's font, and every other text area gets the monospace
    // font.
    if (!caption && !message) t += QStringLiteral("Font=DejaVu Sans Mono\n");
    // Names starting with Time and the Caption are bold; only the Caption takes the title colour,
    // and all others take the LCD text colour.
    if (name.startsWith(QLatin1String("Time")) || caption) t += QStringLiteral("Bold=true\n");
    t += QStringLiteral("Color=%1\n").arg(hex(caption ? s.title : s.lcdText));
    if (a.align == Align::Center) t += QStringLiteral("Align=Center\n");
    if (a.align == Align::Right) t += QStringLiteral("Align=Right\n");
    // An empty label writes no Text line, the same as a null one.
    if (a.label && *a.label) t += QStringLiteral("Text=%1\n").arg(QString::fromUtf8(a.label));
  } else if (a.kind == Kind::Switch) {
    // A switch without a display writes no frame lines; main rejects such switches before any
    // drawing.
    if (const SwitchDisplay* d = switchDisplayFor(name)) {
      QStringList values;
      for (const DisplayFrame& f : d->frames) values << QLatin1String(f.value);
      t += QStringLiteral("Frames=%1\nFrameCount=%2\nValues=%3\n")
               .arg(QLatin1String(d->picture))
               .arg(values.size())
               .arg(values.join(QLatin1Char(' ')));
    }
  }
  return t;
}

// The first pictures of the file come from layoutSection, and the basic and advanced areas then
// share one numbering. For example, 10 basic and 3 advanced areas become Area1 to Area10 and
// Area11 to Area13.
QString skinFile(Package& pkg, const ArtWindow& w, const QString& prefix, const Style& s,
                 const QString& extraWindowLines) {
  QString text = QStringLiteral("; %1 of the skin %2, written by kv_skin_art.\n[Window]\n")
                     .arg(QString::fromLatin1(w.file), s.name);
  text += layoutSection(pkg, w, false, prefix, s);
  text += QStringLiteral("TransparentColor=#ff00ff\nFont=WenQuanYi Micro Hei\n");
  text += QStringLiteral("TextColor=%1\n").arg(hex(s.lcdText));
  text += extraWindowLines;
  // Written only when the layout has advanced areas, with the prefix plus U, so panel gives
  // panelU_base.bmp and so on.
  if (!w.advanced.empty()) {
    text += QStringLiteral("\n[Advanced]\n");
    text += layoutSection(pkg, w, true, prefix + QStringLiteral("U"), s);
    text += QStringLiteral("Drag=120 0 230 24\n");
  }
  text += QStringLiteral(
              "\n[Menu]\nBackground=%1\nText=%2\nSelected=%3\nSelectedText=%4\nBorder=%5\n"
              "DisabledText=%6\n\n[Tooltip]\nBackground=%7\nText=%8\nBorder=%9\n")
              .arg(hex(s.menuBackground), hex(s.menuText), hex(s.menuSelected),
                   hex(s.menuSelectedText), hex(s.menuBorder), hex(s.menuDisabled),
                   hex(s.tipBackground), hex(s.tipText), hex(s.tipBorder));
  int n = 1;
  for (const ArtArea& a : w.areas)
    text += QStringLiteral("\n[Area%1]\n").arg(n++) + areaLines(a, false, s);
  for (const ArtArea& a : w.advanced)
    text += QStringLiteral("\n[Area%1]\n").arg(n++) + areaLines(a, true, s);
  return text;
}

// Linear search by exact name; the first match wins and null means none.
const ArtArea* findArea(std::span<const ArtArea> areas, const char* name) {
  for (const ArtArea& a : areas)
    if (qstrcmp(a.name, name) == 0) return &a;
  return nullptr;
}

// Places the main window at the origin, the logo inset at (8,32) and the control panel at (56,458)
// on a 600 x 600 sheet. The sheet is then scaled to 200 x 200 keeping its ratio.
QImage previewPicture(const Style& s) {
  const QImage main = paintWindow(mainWindowLayout(), false, State::Normal, s);
  const QImage logo = paintLogo(QSize(584, 372), s);
  const QImage panel = paintWindow(controlPanelLayout(), false, State::Normal, s);
  QImage sheet(600, 450 + 8 + 142, QImage::Format_RGB32);
  sheet.fill(QColor(0x30, 0x34, 0x3a));
  QPainter p(&sheet);
  p.drawImage(0, 0, main);
  p.drawImage(8, 32, logo);
  p.drawImage(56, 458, panel);
  p.end();
  // Key-coloured corners would show as magenta in a preview.
  QImage out = sheet.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // Smooth scaling blends the magenta key with its neighbours, so any near-magenta pixel is
  // repainted in the sheet's background colour. A near-magenta pixel has red and blue above 200
  // and green below 80.
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const QRgb c = out.pixel(x, y);
      if (qRed(c) > 200 && qBlue(c) > 200 && qGreen(c) < 80) out.setPixel(x, y, 0xff30343a);
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // A usage error exits with 2; every other failure exits with 1.
  if (argc < 3) {
    std::fprintf(stderr, "usage: kv_skin_art <style.ini> <output.Theme> [dump folder]\n");
    return 2;
  }
  const kv::Result<Style> style = readStyle(QString::fromLocal8Bit(argv[1]));
  if (!style) {
    std::fprintf(stderr, "kv_skin_art: %s\n", qPrintable(style.error()));
    return 1;
  }
  const Style& s = *style;

  // Checks every switch of the four layouts, basic and advanced, for frames before anything is
  // drawn; otherwise areaLines would leave out its frame lines.
  for (const ArtWindow* w :
       {&mainWindowLayout(), &controlPanelLayout(), &dialogLayout(), &popupLayout()})
    for (auto areas : {w->areas, w->advanced})
      for (const ArtArea& a : areas)
        if (a.kind == Kind::Switch && !switchDisplayFor(QString::fromUtf8(a.name))) {
          std::fprintf(stderr, "kv_skin_art: the switch %s has no frames\n", a.name);
          return 1;
        }

  Package pkg;
  const QString mainLines = QStringLiteral(
      "Title=KorvaneDVD Orlith\nResize=Frame\nMargins=40 32 300 48\nMinSize=500 360\n"
      "Drag=36 0 440 30\n");
  const QString panelLines = QStringLiteral("Drag=120 0 230 24\n");
  const QString dialogLines =
      QStringLiteral(
          "Resize=Frame\nMargins=16 32 40 16\nMinSize=240 160\nDrag=0 0 360 30\nClientColor=%1\n")
          .arg(hex(s.dialogClient));
  // The arguments are evaluated before add runs, so skinFile adds the window pictures first and
  // each .fsk file follows its pictures.
  pkg.add(QStringLiteral("DisplayMain.fsk"),
          skinFile(pkg, mainWindowLayout(), QStringLiteral("main"), s, mainLines).toUtf8());
  pkg.add(QStringLiteral("playmain.fsk"),
          skinFile(pkg, controlPanelLayout(), QStringLiteral("panel"), s, panelLines).toUtf8());
  pkg.add(QStringLiteral("ChildForm.fsk"),
          skinFile(pkg, dialogLayout(), QStringLiteral("child"), s, dialogLines).toUtf8());
  pkg.add(QStringLiteral("PopForm.fsk"),
          skinFile(pkg, popupLayout(), QStringLiteral("pop"), s, QString()).toUtf8());
  // paintThumb puts four frames of these sizes side by side.
  pkg.add(QStringLiteral("seek_thumb.bmp"), bmp(paintThumb(QSize(12, 12), s)));
  pkg.add(QStringLiteral("volume_thumb.bmp"), bmp(paintThumb(QSize(10, 14), s)));
  // A switch's frames sit centred in its area with a pixel to spare on each side.
  for (const SwitchDisplay& d : switchDisplays()) {
    // Frames are looked up only among the control panel's basic areas. For example, an area of 40
    // x 16 gets frames of 38 x 14.
    const ArtArea* area = findArea(controlPanelLayout().areas, d.area);
    if (!area) {
      std::fprintf(stderr, "kv_skin_art: no area %s for its frames\n", d.area);
      return 1;
    }
    pkg.add(QLatin1String(d.picture),
            bmp(paintSwitchFrames(d, QSize(area->w - 2, area->h - 2), s)));
  }
  // The tree icons are stored as 0.bmp to 7.bmp.
  for (int i = 0; i < 8; ++i) pkg.add(QStringLiteral("%1.bmp").arg(i), bmp(paintTreeIcon(i, s)));

  const std::pair<const char*, QImage> gifs[] = {
      {"DisplayLogo.gif", paintLogo(QSize(480, 300), s)},
      {"CpBackground.gif", paintPanelBackground(QSize(240, 360), s)},
      {"preview.gif", previewPicture(s)},
  };
  for (const auto& [name, image] : gifs) {
    // An empty result is encodeGif's failure signal and stops the build.
    const QByteArray gif = encodeGif(image);
    if (gif.isEmpty()) {
      std::fprintf(stderr, "kv_skin_art: cannot encode %s\n", name);
      return 1;
    }
    pkg.add(QString::fromLatin1(name), gif);
  }
  // Uses CRLF line ends; only PanelColor comes from the look, and the FormPos values are fixed.
  pkg.add(QStringLiteral("SkinInf.ini"),
          QStringLiteral("[Panel]\r\nPanelColor=%1\r\n\r\n[FormPos]\r\n1024LEFT=56\r\n"
                         "1024TOP=8\r\n800LEFT=31\r\n800TOP=6\r\n")
              .arg(s.panelColor)
              .toUtf8());

  const QString out = QString::fromLocal8Bit(argv[2]);
  // The package is written before the dump, so a failed write creates no dump folder.
  if (const kv::Result<> written = writeTheme(out, kThemeTitle, pkg.files); !written) {
    std::fprintf(stderr, "kv_skin_art: %s: %s\n", qPrintable(out), qPrintable(written.error()));
    return 1;
  }
  // Each file is dumped under its stored name, and open or write failures are ignored without
  // changing the exit code.
  if (argc > 3) {
    const QString dump = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(dump);
    for (const ThemeFile& f : pkg.files) {
      QFile file(dump + QLatin1Char('/') + QString::fromUtf8(f.storedName));
      if (file.open(QIODevice::WriteOnly)) file.write(f.data);
    }
  }
  return 0;
}
