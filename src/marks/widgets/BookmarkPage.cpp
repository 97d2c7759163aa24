#include "marks/widgets/BookmarkPage.h"

#include "marks/BookmarkNames.h"
#include "marks/widgets/Pictures.h"

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::marks {

BookmarkPage::BookmarkPage(core::FeatureRegistry& features, QWidget* parent)
    : QWidget(parent),
      core_(features.core()),
      column_(new ThumbnailColumn(QStringLiteral("Bm"), this)),
      delete_(new QPushButton(QStringLiteral("\u2716"), this)),
      goTo_(new QPushButton(QStringLiteral("\u25B6"), this)) {
  auto* add = new QPushButton(QStringLiteral("+"), this);
  add->setObjectName(QStringLiteral("spSkinSpeedButton02"));
  delete_->setObjectName(QStringLiteral("spSkinSpeedButton03"));
  goTo_->setObjectName(QStringLiteral("spSkinSpeedButton04"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {add, delete_, goTo_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(column_, 1);
  layout->addLayout(buttons);

  connect(add, &QPushButton::clicked, this,
          [this] { core_.commands().run(QStringLiteral("AddBookmark1")); });
  connect(delete_, &QPushButton::clicked, this, [this, &features] {
    if (QMenu* menu = features.menu(QStringLiteral("DeletePopupMenu")))
      menu->popup(delete_->mapToGlobal(QPoint(0, delete_->height())));
  });
  connect(goTo_, &QPushButton::clicked, this, [this] {
    core_.commands().run(QStringLiteral("BookmarkItem"), core_.bookmarks().selected());
  });
  connect(column_, &ThumbnailColumn::clicked, this,
          [this](int index) { core_.bookmarks().select(index); });
  connect(column_, &ThumbnailColumn::doubleClicked, this,
          [this](int index) { core_.commands().run(QStringLiteral("BookmarkItem"), index); });
  connect(&core_.bookmarks(), &Bookmarks::changed, this, &BookmarkPage::showBookmarks);
  connect(&core_, &core::PlayerCore::controlsChanged, this, [this, add] {
    add->setEnabled(core_.commands().isAvailable(QStringLiteral("AddBookmark1")));
  });
  showBookmarks();
}

void BookmarkPage::showBookmarks() {
  const Bookmarks& bookmarks = core_.bookmarks();
  std::vector<QImage> pictures;
  for (const QString& path : bookmarks.paths()) {
    QImage picture(pictureOfBookmark(path));
    // A picture that cannot be read shows as a black thumbnail; the bookmark still works.
    if (picture.isNull()) {
      picture = QImage(kThumbnailSize, QImage::Format_RGB32);
      picture.fill(Qt::black);
    }
    pictures.push_back(picture);
  }
  column_->setThumbnails(pictures, bookmarks.labels(), QStringLiteral("00:00:00"));
  column_->setSelected(bookmarks.selected());
  delete_->setEnabled(bookmarks.count() > 0);
  goTo_->setEnabled(bookmarks.count() > 0);
}

void BookmarkPage::addBookmark() {
  std::optional<CapturedFrame> frame = captureFrame(core_.graph());
  const Bookmarks::Added added = core_.bookmarks().add();
  QImage thumbnail =
      frame ? thumbnailOf(pictureOf(std::make_shared<const CapturedFrame>(std::move(*frame))))
            : QImage();
  if (thumbnail.isNull()) {
    thumbnail = QImage(kThumbnailSize, QImage::Format_RGB32);
    thumbnail.fill(Qt::black);
  }
  const Result<> pictureSaved = savePicture(thumbnail, pictureOfBookmark(added.path), "BMP");
  if (!added.saved)
    core_.showMessage(QStringLiteral("The bookmark could not be saved: ") + added.saved.error(),
                      true);
  else if (!pictureSaved)
    core_.showMessage(
        QStringLiteral("The bookmark's picture could not be saved: ") + pictureSaved.error(), true);
  showBookmarks();
  column_->scrollToEnd();
}

}  // namespace kv::marks
