#pragma once
// The side panel's bookmark page: the disc's bookmarks as thumbnail panels ("BmPanel" + n), the
// add (`spSkinSpeedButton02`), delete-menu (`spSkinSpeedButton03`) and go-to
// (`spSkinSpeedButton04`) buttons.

#include "core/widgets/FeatureRegistry.h"
#include "marks/widgets/ThumbnailColumn.h"

#include <QWidget>

class QPushButton;

namespace kv::marks {

class BookmarkPage : public QWidget {
  Q_OBJECT
 public:
  BookmarkPage(core::FeatureRegistry& features, QWidget* parent = nullptr);

  ThumbnailColumn* column() const { return column_; }
  // Adds a bookmark where the DVD plays: the navigator's state and the frame's thumbnail.
  void addBookmark();

 private:
  void showBookmarks();

  core::PlayerCore& core_;
  ThumbnailColumn* column_;
  QPushButton* delete_;
  QPushButton* goTo_;
};

}  // namespace kv::marks
