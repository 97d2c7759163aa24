// The About window: placement over the main window, its look, and a click on the picture
// closing the modal run.
#include "app/startup/AboutPlacement.h"
#include "app/startup/AboutWindow.h"

#include "support/GuiTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace kv::app {
namespace {

TEST(AboutPlacement, CentresOverTheMainWindowWithItsNudge) {
  struct Case {
    QRect client;
    QRect frame;
    QSize own;
    QPoint expected;
  };
  const Case cases[] = {
      // 100 + 800/2 - 460/2 - 10 = 260; 80 + 600/2 - 280/2 + 4 = 244
      {{100, 80, 800, 600}, {100, 80, 800, 600}, {460, 280}, {260, 244}},
      // The client area's left counts, the frame's top and size.
      {{104, 110, 792, 566}, {100, 80, 800, 600}, {460, 280}, {264, 244}},
      // Odd sizes divide down.
      {{0, 0, 801, 601}, {0, 0, 801, 601}, {461, 281}, {400 - 230 - 10, 300 - 140 + 4}},
      // A main window smaller than the About window puts it left of and above it.
      {{10, 10, 200, 100}, {10, 10, 200, 100}, {460, 280}, {-130, -76}},
  };
  for (const Case& c : cases) EXPECT_EQ(aboutWindowPosition(c.client, c.frame, c.own), c.expected);
}

TEST(AboutWindow, IsABorderlessPictureWithTextAndThreeLinks) {
  kv::test::guiApp();
  AboutWindow about;
  EXPECT_EQ(about.objectName(), QStringLiteral("Form11"));
  EXPECT_EQ(about.size(), QSize(460, 280));
  EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
  about.setInfoText(QStringLiteral("line 999"));
  EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("AboutText"))->text(),
            QStringLiteral("line 999"));
  for (const AboutLink& link : aboutLinks()) {
    auto* label = about.findChild<QLabel*>(QString::fromLatin1(link.objectName));
    ASSERT_NE(label, nullptr) << link.objectName;
    EXPECT_TRUE(label->text().contains(QString::fromLatin1(link.url)));
    EXPECT_FALSE(label->openExternalLinks()) << "links open through the desktop services";
  }
  EXPECT_EQ(aboutLinks().size(), 3u);

  // The picture: the product title painted over a gradient, not a blank window.
  const QImage shot = about.grab().toImage();
  EXPECT_NE(shot.pixel(5, 5), shot.pixel(5, 270)) << "gradient from top to bottom";
}

TEST(AboutWindow, ShownModallyOverTheMainWindowAndClosedByAClick) {
  kv::test::guiApp();
  QWidget main;
  main.setGeometry(120, 90, 900, 640);
  main.show();
  AboutWindow about(&main);
  const QPoint expected = about.positionOver(main);
  EXPECT_EQ(expected, aboutWindowPosition(QRect(main.mapToGlobal(QPoint(0, 0)), main.size()),
                                          main.frameGeometry(), QSize(460, 280)));

  bool wasModal = false;
  QPoint shownAt;
  QTimer::singleShot(0, &about, [&] {
    wasModal = QApplication::activeModalWidget() == &about;
    shownAt = about.pos();
    QWidget* picture = about.findChild<QWidget*>(QStringLiteral("AboutPicture"));
    ASSERT_NE(picture, nullptr);
    const QPointF at(40, 250);  // on the picture, away from text and links
    QMouseEvent press(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(
        picture->childAt(at.toPoint()) ? picture->childAt(at.toPoint()) : picture, &press);
  });
  bool timedOut = false;
  QTimer::singleShot(5000, &about, [&] {
    timedOut = true;
    about.reject();
  });
  about.showCentredOver(main);
  EXPECT_FALSE(timedOut) << "a click on the picture should close the window";
  EXPECT_EQ(about.result(), QDialog::Accepted);
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(shownAt, expected);
  EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace kv::app
