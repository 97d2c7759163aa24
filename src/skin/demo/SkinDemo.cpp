// A skinned frame demo: the main window's and the control panel's area tables on the skin
// engine, placed as the player places them. Pointing at an area shows its tooltip, "Panel"
// opens the advanced part, menu areas pop up a skinned menu.
//
//   kv_skin_demo [--package <file.Theme>] [--advanced] [--shot <file.png>]
//
// With --shot the demo waits until the windows are on screen, grabs the screen around them
// (run it under xvfb-run for the screenshots in docs/screenshots) and quits.

#include "platform/Folders.h"
#include "skin/AreaTables.h"
#include "skin/Placement.h"
#include "skin/SkinCatalog.h"
#include "skin/SkinMenu.h"
#include "skin/SkinTooltip.h"
#include "skin/SkinWindow.h"
#include "skin/ThemeArchive.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cstdio>

using namespace kv::skin;

namespace {

// Entering an area found in this kind's table shows its tooltip at the cursor and focuses the
// window, while unknown names show nothing. Leaving any area hides the shared tooltip.
void wireTooltips(SkinWindow& window, SkinWindowKind kind) {
  SkinSurface& s = window.surface();
  QObject::connect(&s, &SkinSurface::areaEnter, &window, [&window, kind](const QString& name) {
    const auto match = findArea(kind, name);
    if (!match) return;
    // Language lines come from the language packs; the demo names the area instead.
    const QString text = tooltipText(*match->def, [&](int) { return name; });
    SkinTooltip::instance().showText(text, tooltipAnchor(QCursor::pos()));
    window.setFocus();
  });
  QObject::connect(&s, &SkinSurface::areaLeave, &window,
                   [] { SkinTooltip::instance().hideText(); });
}

// Sets fixed sample values on the panel's displays. The suffix is appended to every area name, and
// main calls this once with no suffix and once with _U so both name sets get values.
void fillDisplays(SkinSurface& s, const QString& suffix) {
  const std::pair<const char*, const char*> texts[] = {
      {"Time", "01:02:03"},      {"Hms", "02:14:09"},         {"Title", "T 01"},
      {"Ch", "C 05"},            {"Speed", "1.0 X"},          {"RepeatType", "REP OFF"},
      {"SpeedType", "NORMAL"},   {"ChannelType", "STEREO"},   {"SubtitleType", "SUB 1/2"},
      {"AudioType", "AC3 5.1"},  {"MuteType", "1"},
  };
  for (const auto& [name, text] : texts)
    s.setAreaText(QString::fromLatin1(name) + suffix, QString::fromUtf8(text));
  // volumeView turns volume 70, unmuted, into the slider position, the mute button state and its
  // text; that text replaces the MuteType value set above.
  const VolumeView volume = volumeView(70, false);
  s.setAreaValue(QStringLiteral("Volume") + suffix, volume.position);
  s.setAreaPressed(QStringLiteral("Mute") + suffix, volume.mutePressed);
  s.setAreaText(QStringLiteral("MuteType") + suffix, volume.muteText);
  s.setAreaValue(QStringLiteral("Navigational") + suffix, 62);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser args;
  args.addHelpOption();
  args.addOption({QStringLiteral("package"), QStringLiteral("Skin package to show."),
                  QStringLiteral("file")});
  args.addOption({QStringLiteral("advanced"), QStringLiteral("Open the advanced part.")});
  args.addOption({QStringLiteral("shot"), QStringLiteral("Save a screenshot and quit."),
                  QStringLiteral("file")});
  args.process(app);

  // Without --package, the default skin name is resolved among the packages found in the skin
  // folders.
  QString package = args.value(QStringLiteral("package"));
  if (package.isEmpty()) {
    const auto list = scanSkinPackages(skinFolders());
    package = packagePathFor(QString::fromUtf8(kDefaultSkinName), list, skinFolders());
  }
  const QString work = kv::platform::skinWorkFolder();
  // Every file below is read from the unpacked work folder, which is removed after exec returns.
  const UnpackResult unpacked = unpackTheme(package, work);
  if (!unpacked.ok()) {
    std::fprintf(stderr, "kv_skin_demo: %s: %s (%s)\n", qPrintable(package),
                 qPrintable(unpacked.error), qPrintable(unpacked.detail));
    return 1;
  }
  auto file = [&](const char* name) { return kv::platform::joinPath(work, QLatin1String(name)); };

  QWidget desktop(nullptr, Qt::FramelessWindowHint);  // a calm backdrop for screenshots
  desktop.setStyleSheet(QStringLiteral("background: #5b6470;"));
  SkinWindow mainWindow, panel;
  mainWindow.setObjectName(QStringLiteral("MainWindowDemo"));
  panel.setObjectName(QStringLiteral("ControlPanelDemo"));
  QString error;
  // Both skins must load, and since || stops at the first failure, error holds that failure's
  // message.
  if (!mainWindow.loadSkin(file("DisplayMain.fsk"), &error) ||
      !panel.loadSkin(file("playmain.fsk"), &error)) {
    std::fprintf(stderr, "kv_skin_demo: %s\n", qPrintable(error));
    return 1;
  }
  // Shared tooltip and menus take the skin's colours from the dialog skin.
  if (auto child = readSkinFile(file("ChildForm.fsk"))) {
    SkinTooltip::instance().setStyle(child->tooltip, child->fontFamily, 12);
  }
  QMenu sampleMenu;
  // The menu takes its colours from the main skin's Menu section, and its items are fixed samples.
  if (auto spec = readSkinFile(file("DisplayMain.fsk"))) applyMenuStyle(&sampleMenu, spec->menu);
  for (const char* item : {"Open Media Files...", "Open DVD Folder...", "Playlist", "Favorites"})
    sampleMenu.addAction(QString::fromLatin1(item));

  QLabel* logo = new QLabel;
  logo->setPixmap(QPixmap(file("DisplayLogo.gif")));
  logo->setScaledContents(true);  // the idle picture is stretched over the video area
  mainWindow.setClientWidget(logo);

  fillDisplays(panel.surface(), QString());
  fillDisplays(panel.surface(), QStringLiteral("_U"));
  wireTooltips(mainWindow, SkinWindowKind::Main);
  wireTooltips(panel, SkinWindowKind::ControlPanel);
  // OpenPanel and ClosePanel switch the panel between layout 1 and layout 0, and PowerOff quits.
  // Every popup action shows the same sample menu at the area, and areas not found in the table do
  // nothing.
  auto onUp = [&](SkinWindow& window, SkinWindowKind kind, const QString& name,
                  const QRect& rect) {
    const auto match = findArea(kind, name);
    if (!match) return;
    switch (match->def->action) {
      case AreaAction::OpenPanel: panel.surface().setLayout(1); break;
      case AreaAction::ClosePanel: panel.surface().setLayout(0); break;
      case AreaAction::PowerOff: app.quit(); break;
      case AreaAction::PopupMainMenu: case AreaAction::PopupSourceMenu:
      case AreaAction::PopupDvdMenu: case AreaAction::PopupChapterMenu:
      case AreaAction::PopupBookmarkMenu: case AreaAction::PopupCaptureMenu:
      case AreaAction::PopupRepeatMenu: case AreaAction::PopupEffectMenu:
      case AreaAction::PopupSkinMenu:
        popupAreaMenu(&sampleMenu, &window, kind, rect);
        break;
      default: break;
    }
  };
  // app is the context object, so these connections last as long as the application.
  QObject::connect(&mainWindow.surface(), &SkinSurface::areaUp, &app,
                   [&](const QString& n, const QRect& r) { onUp(mainWindow, SkinWindowKind::Main, n, r); });
  QObject::connect(&panel.surface(), &SkinSurface::areaUp, &app,
                   [&](const QString& n, const QRect& r) { onUp(panel, SkinWindowKind::ControlPanel, n, r); });

  const QRect screen = app.primaryScreen()->availableGeometry();
  // Positions come from SkinInf.ini's FormPos and are fitted to the primary screen's available
  // area, while the backdrop covers the whole screen.
  const Placement place = placeWindows(screen, readSkinInfo(file("SkinInf.ini")).formPos);
  desktop.setGeometry(app.primaryScreen()->geometry());
  mainWindow.setGeometry(place.mainWindow);
  panel.move(place.controlPanel);
  if (args.isSet(QStringLiteral("advanced"))) panel.surface().setLayout(1);
  desktop.show();
  mainWindow.show();
  panel.show();

  const QString shot = args.value(QStringLiteral("shot"));
  if (!shot.isEmpty()) {
    // Waits 900 ms so the windows are shown and painted before the grab.
    QTimer::singleShot(900, &app, [&] {
      // Adds a 16-pixel margin around both frames; for example, frames spanning (100,50) to
      // (700,550) grab (84,34) to (716,566).
      const QRect both = mainWindow.frameGeometry().united(panel.frameGeometry()).adjusted(-16, -16, 16, 16);
      // Window id 0 grabs from the whole screen, so the backdrop shows around the windows.
      QPixmap picture = app.primaryScreen()->grabWindow(0, both.x(), both.y(), both.width(), both.height());
      // A failed grab or save ends the event loop with 1 instead of quitting normally.
      if (picture.isNull() || !picture.save(shot)) {
        std::fprintf(stderr, "kv_skin_demo: cannot save %s\n", qPrintable(shot));
        app.exit(1);
        return;
      }
      app.quit();
    });
  }
  const int rc = app.exec();
  kv::platform::removeSkinWorkFolder();
  return rc;
}
