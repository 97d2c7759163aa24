#pragma once
// A picture of the application's style (QStyle::standardIcon) fetched when it is first drawn.
// The style reads and decodes its pictures (and searches the icon theme) when asked; buttons of
// side-panel pages that are built at start-up but shown later should not pay that before the
// first window shows.
#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>

#include <optional>

namespace kv::widgets {

class StyleIconEngine final : public QIconEngine {
 public:
  explicit StyleIconEngine(QStyle::StandardPixmap which) : which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  // Asked by buttons when they lay out: answered without fetching (a style always has one).
  bool isNull() override { return false; }
  QIconEngine* clone() const override { return new StyleIconEngine(*this); }

 private:
  const QIcon& icon() {
    if (!icon_) {
      QStyle* style = QApplication::style();
      icon_ = style ? style->standardIcon(which_) : QIcon();
    }
    return *icon_;
  }

  QStyle::StandardPixmap which_;
  std::optional<QIcon> icon_;
};

inline QIcon styleIcon(QStyle::StandardPixmap which) { return QIcon(new StyleIconEngine(which)); }

}  // namespace kv::widgets
