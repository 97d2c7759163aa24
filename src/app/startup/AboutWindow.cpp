/*
 * A frameless, modal dialog of fixed size shows a painted picture with a line of text and a row of
 * links on it. The private AboutPicture fills the dialog, paints the background, title and
 * version, and accepts the dialog on a left press. The info label ignores the mouse, so a click on
 * it lands on the picture and closes the window. The link labels open their targets through
 * QDesktopServices. showCentredOver places the dialog with aboutWindowPosition and then runs it.
 */
#include "app/startup/AboutWindow.h"

#include "app/startup/AboutPlacement.h"
#include "platform/BuildConfig.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace kv::app {

namespace {

// The order here is both the display order, top to bottom, and the order that aboutLinks returns.
constexpr AboutLink kLinks[] = {
    {"HomePageLink", "Home page", "https://www.korvanedvd.example/"},
    {"EMailLink", "E-mail", "mailto:support@korvanedvd.example"},
    {"SupportLink", "Support", "https://www.korvanedvd.example/support/"},
};

// The painted background; a press anywhere on it (not on a link) closes the window.
class AboutPicture : public QWidget {
 public:
  explicit AboutPicture(QDialog* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("AboutPicture"));
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  // The gradient runs from top to bottom. The four circles, of radius 30, 52, 74 and 96, share a
  // centre 70 pixels in from the right edge and 60 down.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0.0, QColor(0x1d, 0x2b, 0x4a));
    sky.setColorAt(1.0, QColor(0x4a, 0x6f, 0x94));
    p.fillRect(rect(), sky);
    p.setPen(QColor(255, 255, 255, 40));
    for (int i = 0; i < 4; ++i) p.drawEllipse(QPoint(width() - 70, 60), 30 + 22 * i, 30 + 22 * i);

    QFont title = font();
    title.setPointSize(22);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(24, 40, width() - 48, 44), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("KorvaneDVD Orlith"));
    QFont small = font();
    small.setPointSize(10);
    p.setFont(small);
    p.setPen(QColor(0xd8, 0xe4, 0xf0));
    // The version comes from the KV_VERSION build macro.
    p.drawText(QRect(26, 86, width() - 52, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version %1").arg(QString::fromLatin1(KV_VERSION)));
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Only the left button closes the window; any other button is ignored.
    if (event->button() == Qt::LeftButton) owner_->accept();
  }

 private:
  QDialog* owner_;
};

}  // namespace

std::span<const AboutLink> aboutLinks() { return kLinks; }

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
  setObjectName(QStringLiteral("Form11"));
  setWindowTitle(QStringLiteral("KorvaneDVD Orlith"));
  setModal(true);
  setFixedSize(kWidth, kHeight);

  auto* picture = new AboutPicture(this);
  // This must follow setFixedSize so that rect() is already the final size and the picture covers
  // the whole dialog.
  picture->setGeometry(rect());

  info_ = new QLabel(picture);
  info_->setObjectName(QStringLiteral("AboutText"));
  info_->setStyleSheet(QStringLiteral("color: #e8eef5;"));
  info_->setGeometry(26, 130, kWidth - 52, 22);
  info_->setAttribute(
      Qt::WA_TransparentForMouseEvents);  // a click on the text is a click on the picture
  info_->setText(QStringLiteral("A DVD and media player for the desktop."));

  // Links are placed 26 pixels apart, so with three links their tops are at 170, 196 and 222.
  int y = 170;
  for (const AboutLink& link : kLinks) {
    auto* label = new QLabel(picture);
    label->setObjectName(QString::fromLatin1(link.objectName));
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a style=\"color:#ffe9a8\" href=\"%1\">%2</a>")
                       .arg(QString::fromLatin1(link.url), QString::fromLatin1(link.caption)));
    label->setCursor(Qt::PointingHandCursor);
    label->setGeometry(26, y, kWidth - 52, 22);
    connect(label, &QLabel::linkActivated, this,
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    y += 26;
  }
}

void AboutWindow::setInfoText(const QString& text) { info_->setText(text); }

QPoint AboutWindow::positionOver(const QWidget& main) const {
  // The client rectangle is the widget's origin in screen coordinates with its size, while the
  // frame geometry includes the window frame. For example, with the client's left edge at 100, a
  // frame 800 wide and this dialog 460 wide, the left edge is 100 + 400 − 230 − 10 = 260.
  const QRect client(main.mapToGlobal(QPoint(0, 0)), main.size());
  return aboutWindowPosition(client, main.frameGeometry(), size());
}

void AboutWindow::showCentredOver(const QWidget& main) {
  move(positionOver(main));
  // exec blocks until the dialog is accepted or closed.
  exec();
}

}  // namespace kv::app
