#pragma once
// The side panel docked at the right edge of the main window (`RzSizePanel1`): a page chooser
// (`PanelCombobox`) over a notebook (`spSkinNotebook1`) of six pages: chapters, bookmarks,
// captures, video effects, audio effects, playlist. The subsystems that own a page fill it;
// until then a page shows its frame and caption. Its left edge is an 8-pixel size bar: dragging
// it sets the panel's width, a click on its hot spot collapses the panel to 9 pixels and opens it
// again.

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QStackedWidget;

namespace kv::app {

inline constexpr int kSidePanelPages = 6;
// The panel counts as open from this width on; it opens at it.
inline constexpr int kSidePanelOpenWidth = 200;
inline constexpr int kSidePanelCollapsedWidth = 9;
inline constexpr int kSizeBarWidth = 8;
inline constexpr int kHotSpotHeight = 48;  // the middle of the size bar

class SidePanel : public QWidget {
  Q_OBJECT
 public:
  explicit SidePanel(QWidget* parent = nullptr);

  // Page captions in page order (language lines 46, 43, 141, 112, 73, 155).
  void setPageCaptions(const std::array<QString, kSidePanelPages>& captions);
  // Shows page `index` (0..5) and stores it in "LeftPanel"/"PageIndex"; the same page again
  // does nothing (PanelComboboxChange).
  void selectPage(int index);
  int currentPage() const;
  QWidget* page(int index) const;
  // The page's own content, below its caption (the panel takes it; a second one replaces the
  // first).
  void setPageContent(int index, QWidget* content);
  QComboBox* chooser() const { return chooser_; }
  // The selection colour of the skin ("Panel"/"PanelColor" as 0xAARRGGBB).
  void setPanelColor(unsigned argb);
  // The skin's menu colours (0xAARRGGBB): the panel looks like the skin's pop-up menus.
  void setColors(unsigned background, unsigned text, unsigned border);

  // Runs after a page change with the new page (page refreshes of the owners).
  std::function<void(int page)> onPageShown;

  // The width the panel asks for: collapsed, or the width the user dragged it to.
  int wantedWidth() const { return collapsed_ ? kSidePanelCollapsedWidth : openWidth_; }
  bool isCollapsed() const { return collapsed_; }
  void setCollapsed(bool collapsed);
  // Runs when the user changed the wanted width (drag or hot spot).
  std::function<void()> onWidthChanged;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void chooserChanged(int index);

  bool onHotSpot(const QPoint& pos) const;

  int openWidth_ = kSidePanelOpenWidth;
  bool collapsed_ = false;
  bool dragging_ = false;
  bool dragged_ = false;
  int pressX_ = 0;  // global x of the press on the bar
  int widthAtPress_ = 0;
  QComboBox* chooser_;
  QStackedWidget* notebook_;
  std::array<QLabel*, kSidePanelPages> captions_{};
  std::array<QWidget*, kSidePanelPages> contents_{};
};

}  // namespace kv::app
