#pragma once
// The on-screen display label `VrMatrix1`: one line of dot-matrix text in a corner of the video
// window, a transparent child widget over the picture (it is not drawn into the frames). What
// it shows and where it goes is decided in status/OsdDisplay; this widget only draws it.

#include "status/OsdDisplay.h"

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <optional>

namespace kv::status {

class OsdLabel : public QWidget {
  Q_OBJECT

 public:
  explicit OsdLabel(QWidget* parent = nullptr);

  // Text, font family and pixel height, colour and visibility from the look. The label takes
  // the size of its text; when it has been placed before, it is placed again by the same rule,
  // so a right-hand corner keeps its edge as the text grows and shrinks.
  void apply(const OsdLabelLook& look);

  // Places the label in `corner` (1..4) of `video`, clear of a side panel `sidePanelWidth`
  // wide on the right. A corner outside 1..4 leaves it where it is.
  void placeIn(int corner, const QRect& video, int sidePanelWidth);

  QString text() const { return text_; }
  QColor color() const { return color_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  // The dark copy behind the text, offset by this many pixels right and down, keeps the text
  // readable on light pictures.
  static constexpr int kShadowOffset = 1;
  static QColor shadowColor() { return QColor(16, 16, 16); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Placement {
    int corner;
    QRect video;
    int sidePanelWidth;
  };

  QString text_;
  QColor color_;
  QPixmap rendered_;  // the text as last drawn; null when it must be drawn again
  std::optional<Placement> placement_;
};

}  // namespace kv::status
