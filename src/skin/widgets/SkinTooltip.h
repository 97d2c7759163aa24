#pragma once
// The one tooltip window every skinned window shares. A tooltip text breaks into lines at each
// '@'; it shows at an anchor the caller computes (see tooltipAnchor()).

#include "skin/SkinFile.h"

#include <QWidget>

namespace kv::skin {

class SkinTooltip : public QWidget {
  Q_OBJECT
 public:
  static SkinTooltip& instance();

  // Colours come from the skin ("[Tooltip]" of "ChildForm.fsk").
  void setStyle(const TooltipStyle& style, const QString& fontFamily, int fontPixels);
  // Inactive ("StartSet"/"DisableTooltips" at start-up): showText does nothing.
  void setActive(bool active);
  bool isActive() const { return active_; }

  void showText(const QString& text, const QPoint& globalAnchor);
  void hideText();
  QStringList lines() const { return lines_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SkinTooltip();
  TooltipStyle style_;
  QStringList lines_;
  bool active_ = true;
};

}  // namespace kv::skin
