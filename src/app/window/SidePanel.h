#pragma once
// The side panel docked at the right edge of the main window (`RzSizePanel1`): a page chooser
// (`PanelCombobox`) over a notebook of six pages: chapters, bookmarks, captures, video effects,
// audio effects, playlist. The subsystems that own a page fill it; until then a page shows its
// frame and caption.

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
  QComboBox* chooser() const { return chooser_; }
  // The selection colour of the skin ("Panel"/"PanelColor" as 0xAARRGGBB).
  void setPanelColor(unsigned argb);
  // The skin's menu colours (0xAARRGGBB): the panel looks like the skin's pop-up menus.
  void setColors(unsigned background, unsigned text, unsigned border);

  // Runs after a page change with the new page (page refreshes of the owners).
  std::function<void(int page)> onPageShown;

 private:
  void chooserChanged(int index);

  QComboBox* chooser_;
  QStackedWidget* notebook_;
  std::array<QLabel*, kSidePanelPages> captions_{};
};

}  // namespace kv::app
