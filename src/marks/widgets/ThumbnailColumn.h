#pragma once
// A scrolling column of thumbnail panels, as the bookmark and capture pages show them: panel n
// ("<prefix>Panel" + n, 133 x 100) holds its picture ("<prefix>Image" + n, 129 x 81, stretched,
// a hand cursor while it shows something) and its label ("<prefix>Label" + n). Panel 1 always
// exists and shows a placeholder when the column is empty; the selected panel is drawn in the
// panel colour, the others black. A click selects, a double-click opens.

#include <QImage>
#include <QScrollArea>
#include <QStringList>

#include <vector>

class QFrame;
class QLabel;

namespace kv::marks {

class ThumbnailColumn : public QScrollArea {
  Q_OBJECT
 public:
  ThumbnailColumn(const QString& prefix, QWidget* parent = nullptr);

  // The pictures (any size; shown stretched to 129 x 81) and their labels; `emptyLabel` is panel
  // 1's text while there is nothing.
  void setThumbnails(const std::vector<QImage>& pictures, const QStringList& labels,
                     const QString& emptyLabel);
  void setSelected(int index);  // 0-based; -1: none
  void scrollToEnd();
  int panelCount() const { return int(panels_.size()); }

 signals:
  void clicked(int index);
  void doubleClicked(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Panel {
    QFrame* frame;
    QLabel* picture;
    QLabel* label;
  };
  Panel makePanel(int number);
  void colour(int index, bool selected);

  QString prefix_;
  QWidget* column_;
  std::vector<Panel> panels_;
  int filled_ = 0;
};

}  // namespace kv::marks
