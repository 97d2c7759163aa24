// The skin engine on the shipped skins: real packages from the staged program folder, real
// offscreen Qt windows, mouse events delivered as the window system would.
#include "platform/Folders.h"
#include "skin/AreaTables.h"
#include "skin/SkinCatalog.h"
#include "skin/SkinFile.h"
#include "skin/ThemeArchive.h"
#include "skin/widgets/SkinDialog.h"
#include "skin/widgets/SkinTooltip.h"
#include "skin/widgets/SkinWindow.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace kv::skin;

namespace {

// Tests choose by index: 0 for mouse handling and dialogs, 1 for sliders and switches, 2 for the
// advanced layout and resizing.
const char* const kShippedSkins[] = {"标准界面", "蓝色水晶", "浴火凤凰"};

// Every call unpacks into a new temporary folder, so tests share no files. A failed unpack is only
// an EXPECT and the folder is still returned, so the load that follows fails with its own message.
QString unpackShipped(const char* name) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("skin"));
  const QString package =
      kv::platform::joinPath(kv::platform::shippedDataFolder(), QStringLiteral("Skins/")) +
      QString::fromUtf8(name) + QStringLiteral(".Theme");
  const UnpackResult r = unpackTheme(package, folder);
  EXPECT_TRUE(r.ok()) << qPrintable(package) << ": " << qPrintable(r.detail);
  return folder;
}

// Records area events as "kind name" lines.
struct EventLog {
  // One line per event, in the order the events arrive; rects holds the matching area rectangle at
  // the same index.
  QStringList lines;
  QList<QRect> rects;
  explicit EventLog(SkinSurface& s) {
    auto record = [this](const char* kind) {
      return [this, kind](const QString& name, const QRect& rect, const QPoint&) {
        lines << QString::fromLatin1(kind) + QLatin1Char(' ') + name;
        rects << rect;
      };
    };
    QObject::connect(&s, &SkinSurface::areaEnter, record("enter"));
    QObject::connect(&s, &SkinSurface::areaLeave, record("leave"));
    QObject::connect(&s, &SkinSurface::areaDown, record("down"));
    QObject::connect(&s, &SkinSurface::areaUp, record("up"));
  }
  // Empties lines only; rects keeps growing, so rects.first() stays the first event ever recorded.
  QStringList take() { return std::exchange(lines, {}); }
};

// The smallest rectangle holding every pixel in which two pictures of one size differ.
QRect differingPixels(const QImage& a, const QImage& b) {
  // Starts as a null rectangle, and each differing pixel ORs in a 1 x 1 rectangle, so identical
  // pictures give an empty result. Both pictures are read at a's size.
  QRect box;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

void mouse(QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
  // Only a press holds its button; moves and releases report no button held. A drag in these tests
  // therefore depends on the press the widget already saw, not on the buttons a move carries.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                    ? Qt::MouseButtons()
                                    : Qt::MouseButtons(button);
  // The global position comes from the widget's own mapping; sendEvent delivers at once, so the
  // effect can be checked on the next line.
  QMouseEvent e(type, QPointF(pos), QPointF(w.mapToGlobal(pos)),
                type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

class SkinEngine : public ::testing::Test {
 protected:
  // argc and argv are static because QApplication uses them for as long as it lives. The first
  // suite that needs an application creates it, and it is never deleted.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "kv_skin_engine_tests";
    static char* argv[] = {name, nullptr};
    if (!qApp) new QApplication(argc, argv);
  }
};

}  // namespace

TEST_F(SkinEngine, ShippedSkinsCarryEveryFileAndArea) {
  const char* const required[] = {"DisplayMain.fsk", "playmain.fsk",    "ChildForm.fsk",
                                  "PopForm.fsk",     "DisplayLogo.gif", "CpBackground.gif",
                                  "SkinInf.ini",     "preview.gif"};
  // Each shipped skin must appear in the scanned list by name, not merely exist as a package file.
  const auto list = scanSkinPackages(skinFolders());
  QStringList listed;
  for (const auto& e : list) listed << e.name;
  for (const char* skin : kShippedSkins) {
    SCOPED_TRACE(skin);
    EXPECT_TRUE(listed.contains(QString::fromUtf8(skin)));
    const QString folder = unpackShipped(skin);
    for (const char* file : required) EXPECT_TRUE(QFileInfo::exists(folder + "/" + file)) << file;
    // Each picture must be GIF by content and must decode; the file ending alone is not enough.
    for (const char* gif : {"DisplayLogo.gif", "CpBackground.gif", "preview.gif"}) {
      QImageReader reader(folder + "/" + gif);
      EXPECT_EQ(reader.format(), "gif") << gif;
      EXPECT_FALSE(reader.read().isNull()) << gif;
    }
    // 0.bmp is not on the required list, yet it must also decode.
    EXPECT_FALSE(QImage(folder + "/0.bmp").isNull());

    const struct {
      const char* file;
      SkinWindowKind kind;
    } windows[] = {{"DisplayMain.fsk", SkinWindowKind::Main},
                   {"playmain.fsk", SkinWindowKind::ControlPanel}};
    // Every layout of each window is checked; layout 1, the advanced one, has its own list of
    // required names.
    for (const auto& w : windows) {
      SkinWindow window;
      const kv::Result<> loaded = window.loadSkin(folder + "/" + w.file);
      ASSERT_TRUE(loaded) << qPrintable(loaded.error());
      for (int layout = 0; layout < window.surface().layoutCount(); ++layout) {
        window.surface().setLayout(layout);
        const QStringList present = window.surface().areaNames();
        for (const QString& name : requiredAreaNames(w.kind, layout == 1))
          EXPECT_TRUE(present.contains(name)) << w.file << " lacks " << qPrintable(name);
      }
    }
    // The dialog and the please-wait popup load their own files from the same folder; the popup
    // needs a Message area to show its text.
    SkinDialog dialog;
    EXPECT_TRUE(dialog.loadSkin(folder + "/ChildForm.fsk"));
    PleaseWaitPopup popup;
    EXPECT_TRUE(popup.loadSkin(folder + "/PopForm.fsk"));
    EXPECT_TRUE(popup.surface().hasArea(QStringLiteral("Message")));
  }
}

TEST_F(SkinEngine, AreasReportMouseEventsWithNameAndRectangle) {
  const QString folder = unpackShipped(kShippedSkins[0]);
  SkinWindow panel;
  ASSERT_TRUE(panel.loadSkin(folder + "/playmain.fsk"));
  // Shown, so the widget takes mouse events the way an on-screen window does.
  panel.show();
  SkinSurface& s = panel.surface();
  EventLog log(s);
  const QRect play = s.areaRect("Play"), stop = s.areaRect("Stop");
  ASSERT_FALSE(play.isNull());
  EXPECT_EQ(s.areaAt(play.center()), "Play");

  mouse(panel, QEvent::MouseMove, play.center());
  // A second move within Play produces no second enter.
  mouse(panel, QEvent::MouseMove, play.center() + QPoint(1, 1));
  mouse(panel, QEvent::MouseButtonPress, play.center());
  mouse(panel, QEvent::MouseButtonRelease, play.center());
  // Going straight from Play to Stop gives leave before enter.
  mouse(panel, QEvent::MouseMove, stop.center());
  EXPECT_EQ(log.take(),
            (QStringList{"enter Play", "down Play", "up Play", "leave Play", "enter Stop"}));
  EXPECT_EQ(log.rects.first(), play);

  // A press on the background that ends on an area still reports the release there: the
  // program decides (the seek bar only seeks after a press on an area).
  const QPoint background(3, 140);
  // The point must hit no area, otherwise the expected sequence below would differ.
  ASSERT_EQ(s.areaAt(background), QString());
  mouse(panel, QEvent::MouseMove, background);
  mouse(panel, QEvent::MouseButtonPress, background);
  mouse(panel, QEvent::MouseMove, s.areaRect("Navigational").center());
  mouse(panel, QEvent::MouseButtonRelease, s.areaRect("Navigational").center());
  // Navigational reports no down, since the press began outside it, but it does report the
  // release.
  EXPECT_EQ(log.take(), (QStringList{"leave Stop", "enter Navigational", "up Navigational"}));
  EXPECT_EQ(s.areaValue("Navigational"), 0);  // only a press on the slider moves it

  // Disabled areas take no clicks; hidden ones are not there at all.
  s.setAreaEnabled("Eject", false);
  // A disabled area still reports enter when hovered, but neither down nor up.
  mouse(panel, QEvent::MouseMove, s.areaRect("Eject").center());
  mouse(panel, QEvent::MouseButtonPress, s.areaRect("Eject").center());
  mouse(panel, QEvent::MouseButtonRelease, s.areaRect("Eject").center());
  EXPECT_EQ(log.take(), (QStringList{"leave Navigational", "enter Eject"}));
  s.setAreaVisible("Step", false);
  // A hidden area is not found by areaAt, even at its own centre.
  EXPECT_EQ(s.areaAt(s.areaRect("Step").center()), QString());
}

TEST_F(SkinEngine, SlidersSwitchesAndTwoStateButtons) {
  const QString folder = unpackShipped(kShippedSkins[1]);
  SkinWindow panel;
  ASSERT_TRUE(panel.loadSkin(folder + "/playmain.fsk"));
  panel.show();
  SkinSurface& s = panel.surface();
  QList<std::pair<QString, int>> changes;
  QObject::connect(&s, &SkinSurface::areaValueChanged, [&](const QString& n, int v) {
    changes.append({n, v});
  });

  const QRect seek = s.areaRect("Navigational");
  // A press at the bar's left edge gives 0. A drag 40 pixels past the right end stops at 200. A
  // release at the centre gives about 100, with one step allowed for rounding.
  mouse(panel, QEvent::MouseButtonPress, QPoint(seek.left(), seek.center().y()));
  EXPECT_EQ(s.areaValue("Navigational"), 0);
  mouse(panel, QEvent::MouseMove, QPoint(seek.right() + 40, seek.center().y()));
  EXPECT_EQ(s.areaValue("Navigational"), 200);  // clamped at the end of the bar
  mouse(panel, QEvent::MouseMove, seek.center());
  mouse(panel, QEvent::MouseButtonRelease, seek.center());
  EXPECT_NEAR(s.areaValue("Navigational"), 100, 1);

  s.setAreaValue("Volume", 250);  // the program's values are clamped to the range too
  // 250 is clamped to Volume's top value of 100.
  EXPECT_EQ(s.areaValue("Volume"), 100);

  const QRect mute = s.areaRect("Mute");
  // Set pressed by the program, a two-state button is released by a single click.
  s.setAreaPressed("Mute", true);
  mouse(panel, QEvent::MouseButtonPress, mute.center());
  mouse(panel, QEvent::MouseButtonRelease, mute.center());
  EXPECT_FALSE(s.areaPressed("Mute"));
  // A switch showing the program's codes is a display: a click leaves it as written.
  s.setAreaText("MuteType", "0");
  // The count is taken before the click, so any value change the click emitted would show up.
  const qsizetype before = changes.size();
  mouse(panel, QEvent::MouseButtonPress, s.areaRect("MuteType").center());
  mouse(panel, QEvent::MouseButtonRelease, s.areaRect("MuteType").center());
  EXPECT_EQ(s.areaText("MuteType"), "0");
  EXPECT_EQ(changes.size(), before);
}

// The control panel's status displays get codes from the player, not words: each code must
// show a picture of its own, inside its display, in every shipped skin and both layouts; a
// display that has not been written yet, or gets a text it has no picture for, stays empty.
TEST_F(SkinEngine, StatusDisplaysShowEveryCodeThePlayerWrites) {
  // emptyBeforeFirstCode marks displays that must stay blank before their first code and for a
  // text they have no picture for; MuteType skips those checks.
  const struct {
    const char* area;
    QStringList codes;
    bool emptyBeforeFirstCode;
  } displays[] = {
      {"RepeatType", {"0", "1"}, true},
      {"ChannelType", {"1", "2", "3"}, true},
      {"MediaType", {"1", "2", "3", "4"}, true},
      {"MuteType", {"0", "1"}, false},
  };
  for (const char* skin : kShippedSkins) {
    const QString folder = unpackShipped(skin);
    SkinWindow panel;
    ASSERT_TRUE(panel.loadSkin(folder + "/playmain.fsk"));
    SkinSurface& s = panel.surface();
    const SkinFileSpec& panelFile = s.skinFile();
    // Layout 1 holds the same displays under names ending in _U.
    for (int layout = 0; layout < 2; ++layout) {
      s.setLayout(layout);
      for (const auto& d : displays) {
        const QString name = QString::fromLatin1(d.area) + (layout ? "_U" : "");
        SCOPED_TRACE((QString::fromUtf8(skin) + " " + name).toStdString());
        ASSERT_TRUE(s.hasArea(name));
        const QRect area = s.areaRect(name);
        // A frame wider or taller than its display would cover its neighbours.
        const AreaSpec* a = panelFile.area(name);
        ASSERT_TRUE(a && a->kind == AreaKind::Switch);
        // The frames picture holds frameCount frames side by side, so one frame is the picture's
        // width divided by frameCount.
        const QImage frames(a->frames);
        ASSERT_FALSE(frames.isNull()) << qPrintable(a->frames);
        EXPECT_LE(frames.width() / a->frameCount, area.width());
        EXPECT_LE(frames.height(), area.height());
        auto shot = [&](const QString& text) {
          s.setAreaText(name, text);
          // Rendered onto a filled picture: pixels outside a shaped window stay defined.
          QImage picture(panel.size(), QImage::Format_RGB32);
          picture.fill(Qt::black);
          panel.render(&picture);
          return picture;
        };
        // The unset shot is taken before any code has been written to this area in this layout.
        const QImage unset = shot(QString());
        QList<QImage> pictures;
        for (const QString& code : d.codes) pictures << shot(code);
        // Every ordered pair is compared: each code must look different from every other, and
        // every difference must fall within the area's rectangle.
        for (int i = 0; i < pictures.size(); ++i)
          for (int j = 0; j < pictures.size(); ++j) {
            if (i == j) continue;
            const QRect changed = differingPixels(pictures[i], pictures[j]);
            EXPECT_FALSE(changed.isEmpty()) << "codes " << qPrintable(d.codes[i]) << " and "
                                            << qPrintable(d.codes[j]) << " look alike";
            EXPECT_TRUE(area.contains(changed))
                << "code " << qPrintable(d.codes[i]) << " draws outside its display";
          }
        if (!d.emptyBeforeFirstCode) continue;
        // REP OFF has no picture, so it must render exactly like the unset display.
        EXPECT_EQ(shot(QStringLiteral("REP OFF")), unset) << "an unknown text shows a code";
        // Within the area, the unset display must be a single colour, with every pixel equal to
        // its top-left one.
        const QImage inside = unset.copy(area);
        for (int y = 0; y < inside.height(); ++y)
          for (int x = 0; x < inside.width(); ++x)
            ASSERT_EQ(inside.pixel(x, y), inside.pixel(0, 0))
                << "the empty display shows something";
        // Each code must change something compared with the empty display.
        for (const QImage& picture : pictures)
          EXPECT_FALSE(differingPixels(picture, unset).isEmpty());
      }
    }
  }
}

TEST_F(SkinEngine, AdvancedLayoutAndResizedMainWindow) {
  const QString folder = unpackShipped(kShippedSkins[2]);
  SkinWindow panel;
  ASSERT_TRUE(panel.loadSkin(folder + "/playmain.fsk"));
  // The closed size, taken before the advanced layout is chosen.
  const QSize closed = panel.size();
  EXPECT_TRUE(panel.surface().hasArea("Panel") && !panel.surface().hasArea("Play_U"));
  // Layout 1 makes the window taller and replaces the Panel area with the _U areas and Close
  // Panel.
  panel.surface().setLayout(1);
  EXPECT_GT(panel.height(), closed.height());
  EXPECT_TRUE(panel.surface().hasArea("Play_U") && panel.surface().hasArea("Close Panel"));
  EXPECT_FALSE(panel.surface().hasArea("Panel"));
  // areaAt at the centre of +10 finds +10 itself.
  EXPECT_EQ(panel.surface().areaAt(panel.surface().areaRect("+10").center()), "+10");

  SkinWindow main;
  ASSERT_TRUE(main.loadSkin(folder + "/DisplayMain.fsk"));
  // The client widget is placed in the surface's client rectangle, and it stays there after every
  // resize checked below.
  auto* video = new QLabel;
  main.setClientWidget(video);
  main.resize(600, 450);
  main.show();
  // Positions at 600 x 450 serve as the reference for the smaller size.
  const QRect power600 = main.surface().areaRect("Power off");
  const QRect source600 = main.surface().areaRect("Select Source");
  main.resize(550, 412);  // the placement table's size for small screens
  // Shrinking by 50 x 38 moves Power off left by 50 and Select Source up by 38. The client area
  // shrinks by the same amounts, so the 584 x 372 client at 600 x 450 becomes 534 x 334.
  EXPECT_EQ(main.surface().areaRect("Power off"), power600.translated(-50, 0));
  EXPECT_EQ(main.surface().areaRect("Select Source"), source600.translated(0, -38));
  EXPECT_EQ(video->geometry(), main.surface().clientRect());
  EXPECT_EQ(video->geometry().size(), QSize(584 - 50, 372 - 38));
}

TEST_F(SkinEngine, TooltipDialogAndPopup) {
  // There is one shared tooltip, so its active state is switched back on before the block ends,
  // for the tests that follow.
  SkinTooltip& tip = SkinTooltip::instance();
  // An @ splits the text into lines, and the tooltip is placed at the given point.
  tip.showText("Play@(Space)", QPoint(108, 62));
  EXPECT_TRUE(tip.isVisible());
  EXPECT_EQ(tip.lines(), (QStringList{"Play", "(Space)"}));
  EXPECT_EQ(tip.pos(), QPoint(108, 62));
  tip.setActive(false);  // tooltips disabled at start-up
  tip.showText("Stop", QPoint(10, 10));
  EXPECT_FALSE(tip.isVisible());
  tip.setActive(true);

  const QString folder = unpackShipped(kShippedSkins[0]);
  SkinDialog dialog;
  // The title is set before the skin loads, and it still reaches the Caption area.
  dialog.setWindowTitle(QStringLiteral("选项"));
  auto* content = new QLabel(QStringLiteral("content"));
  // The content is also set before loading; afterwards it fills the surface's client rectangle.
  dialog.setContent(content);
  ASSERT_TRUE(dialog.loadSkin(folder + "/ChildForm.fsk"));
  dialog.show();
  EXPECT_EQ(dialog.surface().areaText("Caption"), QStringLiteral("选项"));
  EXPECT_EQ(content->geometry(), dialog.surface().clientRect());
  const QRect close = dialog.surface().areaRect("Close");
  // A click on the Close area rejects the dialog and hides it.
  mouse(dialog, QEvent::MouseButtonPress, close.center());
  mouse(dialog, QEvent::MouseButtonRelease, close.center());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());

  PleaseWaitPopup popup;
  ASSERT_TRUE(popup.loadSkin(folder + "/PopForm.fsk"));
  // The text goes into the popup's Message area.
  popup.setMessage(QStringLiteral("请稍候..."));
  EXPECT_EQ(popup.surface().areaText("Message"), QStringLiteral("请稍候..."));
}

TEST_F(SkinEngine, BrokenSkinFilesAreRefusedWithAReason) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("fsk"));
  // p.bmp is a real 8 x 8 picture; junk.bmp has the ending but holds 64 bytes of x.
  QImage(8, 8, QImage::Format_RGB32).save(folder + "/p.bmp");
  ASSERT_TRUE(kv::test::writeFile(folder + "/junk.bmp", QByteArray(64, 'x')));
  // Each text fails one check: a missing Size, a picture path leaving the folder, a file that does
  // not exist, a look whose file holds no picture, an unknown Kind, a Slider without a thumb, an
  // advanced area in a window with no advanced layout, and a negative width.
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"no size", "[Window]\nPicture=p.bmp\n"},
      {"picture outside the folder", "[Window]\nSize=8 8\nPicture=../p.bmp\n"},
      {"missing picture", "[Window]\nSize=8 8\nPicture=none.bmp\n"},
      {"picture file that holds no picture", "[Window]\nSize=8 8\nPicture=p.bmp\nDown=junk.bmp\n"},
      {"unknown kind",
       "[Window]\nSize=8 8\nPicture=p.bmp\n[Area1]\nName=A\nRect=0 0 4 4\nKind=Knob\n"},
      {"slider without thumb",
       "[Window]\nSize=8 8\nPicture=p.bmp\n[Area1]\nName=A\nRect=0 0 4 4\nKind=Slider\n"},
      {"advanced area without layout",
       "[Window]\nSize=8 8\nPicture=p.bmp\n[Area1]\nName=A\nRect=0 0 4 4\nLayout=Advanced\n"},
      {"bad rectangle", "[Window]\nSize=8 8\nPicture=p.bmp\n[Area1]\nName=A\nRect=0 0 -4 4\n"},
  };
  SkinWindow window;
  ASSERT_TRUE(kv::test::writeFile(
      folder + "/good.fsk", "[Window]\nSize=8 8\nPicture=p.bmp\n[Area1]\nName=A\nRect=0 0 4 4\n"));
  // A good skin is loaded first, so each refusal can be seen to leave it in place.
  ASSERT_TRUE(window.loadSkin(folder + "/good.fsk"));
  for (const auto& c : cases) {
    // Every case overwrites the same bad.fsk.
    kv::test::writeFile(folder + "/bad.fsk", c.text);
    const kv::Result<> loaded = window.loadSkin(folder + "/bad.fsk");
    EXPECT_FALSE(loaded) << c.what;
    EXPECT_FALSE(loaded.error().isEmpty()) << c.what;
    EXPECT_TRUE(window.surface().hasArea("A")) << c.what << ": the old skin stays";
  }
}

// Pictures are decoded when a paint first needs them; a look whose file is damaged past its
// header (it passed the load's check) is drawn with the normal look instead.
TEST_F(SkinEngine, ALookThatDoesNotDecodeIsDrawnWithTheNormalOne) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("fsk"));
  // A green base, a red normal look and a blue hover look, all 8 x 8, so the colour drawn shows
  // which picture was used.
  QImage base(8, 8, QImage::Format_RGB32);
  base.fill(Qt::green);
  ASSERT_TRUE(base.save(folder + "/b.bmp"));
  QImage normal(8, 8, QImage::Format_RGB32);
  normal.fill(Qt::red);
  ASSERT_TRUE(normal.save(folder + "/p.bmp"));
  QImage hover(8, 8, QImage::Format_RGB32);
  hover.fill(Qt::blue);
  ASSERT_TRUE(hover.save(folder + "/h.png"));
  QFile truncated(folder + "/h.png");
  // Cut inside the pixel data: the header still reads, the pixels do not.
  ASSERT_TRUE(truncated.open(QIODevice::ReadWrite) && truncated.resize(truncated.size() - 20));
  truncated.close();
  ASSERT_TRUE(kv::test::writeFile(
      folder + "/s.fsk",
      "[Window]\nSize=8 8\nPicture=b.bmp\nNormal=p.bmp\nHover=h.png\n[Area1]\nName=A\nRect=0 0 4 "
      "4\n"));
  SkinWindow window;
  // The load succeeds because only the header of h.png is read at that point.
  ASSERT_TRUE(window.loadSkin(folder + "/s.fsk"));
  window.show();
  // Hovering inside A at (2, 2) selects the hover look, which is the one that cannot decode.
  mouse(window, QEvent::MouseMove, {2, 2});
  ASSERT_EQ(window.surface().hoveredArea(), QStringLiteral("A"));
  QImage shown(window.size(), QImage::Format_ARGB32_Premultiplied);
  // A transparent fill in a premultiplied format keeps pixels the render does not touch apart from
  // drawn ones.
  shown.fill(Qt::transparent);
  QPainter painter(&shown);
  window.surface().render(painter);
  painter.end();
  // The pixel is red, neither blue nor green: the normal look took the place of the broken hover
  // look.
  EXPECT_EQ(shown.pixel(2, 2), QColor(Qt::red).rgba());
}
