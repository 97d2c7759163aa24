#pragma once
// The side panel's capture page: the captures as thumbnail panels ("CpPanel" + n) and their
// buttons: capture (`spSkinSpeedButton05`), delete menu (06), save menu (08), copy (09),
// wallpaper stretched (10), preview (11), and the picture type switch (`spSkinSwitch9`: on =
// BMP, off = JPEG).

#include "core/widgets/FeatureRegistry.h"
#include "marks/widgets/ThumbnailColumn.h"

#include <QImage>
#include <QWidget>

#include <map>

class QCheckBox;
class QPushButton;

namespace kv::marks {

enum class WallpaperStyle;

class CapturePage : public QWidget {
  Q_OBJECT
 public:
  CapturePage(core::FeatureRegistry& features, QWidget* parent = nullptr);

  ThumbnailColumn* column() const { return column_; }

  // The commands of the page.
  void capture();
  // The selected capture into a file the user names in the save dialog; every capture, without
  // asking, under its proposed name.
  void saveSelected();
  void saveAll();
  void copySelected();
  void previewSelected();
  void setAsWallpaper(WallpaperStyle style);
  // The name a capture is proposed under: capture folder + volume label + "-" + label + type.
  QString proposedPath(int index) const;
  QImage picture(int index) const;

 private:
  void showCaptures();
  const char* format() const;

  core::PlayerCore& core_;
  ThumbnailColumn* column_;
  QCheckBox* bmp_;
  std::vector<QPushButton*> needCapture_;
  std::map<const void*, QImage> thumbnails_;  // by the capture's frame
};

}  // namespace kv::marks
