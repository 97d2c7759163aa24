#pragma once
// The About window: a borderless 460 x 280 picture (drawn here: the product title, the version,
// a calm gradient) with one line of text and three links (web page, e-mail, support). Shown
// modally, centred over the main window; a click on the picture closes it.

#include <QDialog>
#include <QString>

#include <span>

class QLabel;

namespace kv::app {

struct AboutLink {
  const char* objectName;
  const char* caption;
  const char* url;
};

// The three links, in the order they are shown.
std::span<const AboutLink> aboutLinks();

class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  explicit AboutWindow(QWidget* parent = nullptr);

  static constexpr int kWidth = 460;
  static constexpr int kHeight = 280;

  // The line of text under the title (a language line).
  void setInfoText(const QString& text);
  // Places the window over `main` (see aboutWindowPosition) and runs it modally.
  void showCentredOver(const QWidget& main);
  // The position showCentredOver uses, for a main window as it stands now.
  QPoint positionOver(const QWidget& main) const;

 private:
  QLabel* info_ = nullptr;
};

}  // namespace kv::app
