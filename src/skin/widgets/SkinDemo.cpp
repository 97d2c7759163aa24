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
#include "skin/ThemeArchive.h"
#include "skin/widgets/AreaController.h"
#include "skin/widgets/SkinMenu.h"
#include "skin/widgets/SkinTooltip.h"
#include "skin/widgets/SkinWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cstdio>

using namespace kv::skin;

namespace {

// Writes sample texts and values into the panel's display areas. The suffix picks the plain ("")
// or the "_U" set of names, so each call covers one layout's names. A name the skin lacks only
// gains a state entry, which is never painted.
void fillDisplays(SkinSurface& s, const QString& suffix) {
  const std::pair<const char*, const char*> texts[] = {
      {"Time", "01:02:03"},    {"Hms", "02:14:09"},  {"Title", "T 01"},    {"Ch", "C 05"},
      {"Speed", "1.0 X"},      {"RepeatType", "0"},  {"SpeedType", "1.0"}, {"ChannelType", "1"},
      {"SubtitleType", "eng"}, {"AudioType", "eng"}, {"MuteType", "1"},    {"MediaType", "1"},
  };
  for (const auto& [name, text] : texts)
    s.setAreaText(QString::fromLatin1(name) + suffix, QString::fromUtf8(text));
  // Volume 70, not muted, is turned into the slider position, the mute button's held state and its
  // text by the shared volumeView rule. setAreaValue clamps the position to the slider's range.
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
  args.addOption(
      {QStringLiteral("package"), QStringLiteral("Skin package to show."), QStringLiteral("file")});
  args.addOption({QStringLiteral("advanced"), QStringLiteral("Open the advanced part.")});
  args.addOption({QStringLiteral("point"),
                  QStringLiteral("Point at a control panel area (and click it with --click)."),
                  QStringLiteral("area")});
  args.addOption({QStringLiteral("click"), QStringLiteral("Click the area given by --point.")});
  args.addOption({QStringLiteral("shot"), QStringLiteral("Save a screenshot and quit."),
                  QStringLiteral("file")});
  args.process(app);

  QString package = args.value(QStringLiteral("package"));
  // Without --package, the default skin name is looked up among the packages found in the skin
  // folders.
  if (package.isEmpty()) {
    const auto list = scanSkinPackages(skinFolders());
    package = packagePathFor(QString::fromUtf8(kDefaultSkinName), list, skinFolders());
  }
  const QString work = kv::platform::skinWorkFolder();
  // Every later file is read from the unpacked working folder, so a failed unpack stops the demo
  // before any window exists.
  const UnpackResult unpacked = unpackTheme(package, work);
  if (!unpacked.ok()) {
    std::fprintf(stderr, "kv_skin_demo: %s: %s (%s)\n", qPrintable(package),
                 qPrintable(unpacked.error), qPrintable(unpacked.detail));
    return 1;
  }
  // Builds the path of a file inside the working folder.
  auto file = [&](const char* name) { return kv::platform::joinPath(work, QLatin1String(name)); };

  // The backdrop covers the whole primary screen and is shown before the skinned windows.
  QWidget desktop(nullptr, Qt::FramelessWindowHint);  // a calm backdrop for screenshots
  desktop.setStyleSheet(QStringLiteral("background: #5b6470;"));
  SkinWindow mainWindow, panel;
  mainWindow.setObjectName(QStringLiteral("MainWindowDemo"));
  panel.setObjectName(QStringLiteral("ControlPanelDemo"));
  kv::Result<> loaded = mainWindow.loadSkin(file("DisplayMain.fsk"));
  // The panel is loaded only if the main window loaded, so `loaded` holds the first error.
  if (loaded) loaded = panel.loadSkin(file("playmain.fsk"));
  if (!loaded) {
    std::fprintf(stderr, "kv_skin_demo: %s\n", qPrintable(loaded.error()));
    return 1;
  }
  // Shared tooltip and menus take the skin's colours from the dialog skin.
  if (auto child = readSkinFile(file("ChildForm.fsk"))) {
    SkinTooltip::instance().setStyle(child->tooltip, child->fontFamily, 12);
  }
  // Every menu area pops up this same sample menu, coloured from the main window's skin file.
  QMenu sampleMenu;
  if (auto skinFile = readSkinFile(file("DisplayMain.fsk")))
    applyMenuStyle(&sampleMenu, skinFile->menu);
  for (const char* item : {"Open Media Files...", "Open DVD Folder...", "Playlist", "Favorites"})
    sampleMenu.addAction(QString::fromLatin1(item));

  QLabel* logo = new QLabel;
  logo->setPixmap(QPixmap(file("DisplayLogo.gif")));
  // The logo is handed to the main window as its client widget.
  logo->setScaledContents(true);  // the idle picture is stretched over the video area
  mainWindow.setClientWidget(logo);

  fillDisplays(panel.surface(), QString());
  // Both suffixes are filled, so the plain and the "_U" areas show the same values whichever
  // layout is up.
  fillDisplays(panel.surface(), QStringLiteral("_U"));
  // Language lines come from the language packs, which the demo lacks: only the fixed
  // tooltips ("4:3", "+ 8 X", ...) show here.
  AreaController mainAreas(mainWindow, SkinWindowKind::Main);
  AreaController panelAreas(panel, SkinWindowKind::ControlPanel);
  // Layout 1 is the advanced part and 0 the plain one, as AdvancedPartKeeper uses them, and
  // power-off quits. Any other command pops up the sample menu only when the command carries a
  // pop-up point, which menu areas give.
  auto onCommand = [&](SkinWindow& window, const AreaCommand& c) {
    switch (c.def->action) {
      case AreaAction::OpenPanel: panel.surface().setLayout(1); break;
      case AreaAction::ClosePanel: panel.surface().setLayout(0); break;
      case AreaAction::PowerOff: app.quit(); break;
      default:
        if (!c.popupAt.isNull()) sampleMenu.popup(c.popupAt);
        break;
    }
    (void)window;
  };
  // The init-capture copies each window pointer into its callback. A reference to the loop's
  // binding would dangle once the loop ends.
  for (auto [controller, window] :
       {std::pair{&mainAreas, &mainWindow}, std::pair{&panelAreas, &panel}}) {
    controller->onCommand = [&, window = window](const AreaCommand& c) { onCommand(*window, c); };
  }

  const QRect screen = app.primaryScreen()->availableGeometry();
  // The windows are placed within the available geometry, using the form position from
  // SkinInf.ini. The backdrop instead takes the full screen geometry.
  const Placement place = placeWindows(screen, readSkinInfo(file("SkinInf.ini")).formPos);
  desktop.setGeometry(app.primaryScreen()->geometry());
  mainWindow.setGeometry(place.mainWindow);
  // Only the panel's position is set, because its size comes from its skin layout.
  panel.move(place.controlPanel);
  // --advanced switches the layout before the first show, so the panel appears already open.
  if (args.isSet(QStringLiteral("advanced"))) panel.surface().setLayout(1);
  desktop.show();
  mainWindow.show();
  panel.show();

  const QString pointAt = args.value(QStringLiteral("point"));
  if (!pointAt.isEmpty()) {
    // 600 ms after start, the mouse is simulated on the panel: first a move to the area's centre,
    // so the controller sees the area entered, then, with --click, a left press and release at the
    // same point.
    QTimer::singleShot(600, &app, [&] {
      const QPoint at = panel.surface().areaRect(pointAt).center();
      auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(panel.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
        // sendEvent delivers the event synchronously through the event filters on the panel, so
        // the skin handles it like real input.
        QApplication::sendEvent(&panel, &e);
      };
      send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
      if (args.isSet(QStringLiteral("click"))) {
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
      }
    });
  }
  const QString shot = args.value(QStringLiteral("shot"));
  if (!shot.isEmpty()) {
    // The shot waits 900 ms, after the simulated input at 600 ms, so a tooltip or menu that input
    // opened is in the picture. The grab covers both window frames plus 16 px, widened by each
    // visible popup plus 8 px.
    QTimer::singleShot(900, &app, [&] {
      QRect both =
          mainWindow.frameGeometry().united(panel.frameGeometry()).adjusted(-16, -16, 16, 16);
      for (QWidget* popup :
           {static_cast<QWidget*>(&sampleMenu), static_cast<QWidget*>(&SkinTooltip::instance())})
        if (popup->isVisible()) both = both.united(popup->frameGeometry().adjusted(-8, -8, 8, 8));
      QPixmap picture =
          app.primaryScreen()->grabWindow(0, both.x(), both.y(), both.width(), both.height());
      // A failed grab or save ends the demo with exit code 1.
      if (picture.isNull() || !picture.save(shot)) {
        std::fprintf(stderr, "kv_skin_demo: cannot save %s\n", qPrintable(shot));
        app.exit(1);
        return;
      }
      app.quit();
    });
  }
  const int rc = app.exec();
  // The unpacked working folder is removed once the event loop returns, whatever code it returned.
  kv::platform::removeSkinWorkFolder();
  return rc;
}
