#include "navigation/widgets/ChapterPage.h"

#include "navigation/NavigationCommands.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv::navigation {

namespace {
constexpr int kPartRole = Qt::UserRole;  // the node's part; absent on the root and DVD titles
}

ChapterPage::ChapterPage(core::PlayerCore& core, QWidget* parent)
    : QWidget(parent), core_(core), tree_(new QTreeWidget(this)), play_(new QPushButton(this)) {
  tree_->setObjectName(QStringLiteral("spSkinTreeView1"));
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  play_->setObjectName(QStringLiteral("spSkinSpeedButton01"));
  play_->setText(QStringLiteral("\u25B6"));
  play_->setEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_, 1);
  layout->addWidget(play_, 0, Qt::AlignRight);

  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { takeSelection(item); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { playStoredPart(); });
  connect(play_, &QPushButton::clicked, this, &ChapterPage::playStoredPart);
  connect(&core_.chapters(), &ChapterNavigation::listChanged, this, &ChapterPage::rebuild);
  connect(&core_, &core::PlayerCore::controlsChanged, this, &ChapterPage::followPlayingPart);
  rebuild();
}

void ChapterPage::rebuild() {
  const ChapterList& list = core_.chapters().list();
  const PartWords words = core_.partWords();
  tree_->clear();
  play_->setEnabled(false);
  followedPart_ = -1;
  if (list.kind == PartKind::None) return;
  auto* root = new QTreeWidgetItem(tree_, {list.rootCaption});
  if (list.kind == PartKind::DvdTitles) {
    for (int title = 1; title <= list.titleCount(); ++title) {
      auto* titleNode = new QTreeWidgetItem(root, {titleCaption(words, title)});
      for (int chapter = 1; chapter <= list.chaptersOf(title); ++chapter) {
        auto* node = new QTreeWidgetItem(titleNode, {chapterCaption(words, chapter)});
        node->setData(0, kPartRole, dvdPartArgument(title, chapter));
      }
    }
  } else {
    for (int i = 0; i < list.count; ++i) {
      auto* node = new QTreeWidgetItem(root, {partCaption(list, words, i)});
      node->setData(0, kPartRole, i);
    }
  }
  root->setExpanded(true);
  followPlayingPart();
}

void ChapterPage::followPlayingPart() {
  const playback::PlayerState& s = core_.state();
  const ChapterList& list = core_.chapters().list();
  int part = -1;
  if (list.kind == PartKind::DvdTitles) part = dvdPartArgument(s.title, s.chapter);
  if (list.kind == PartKind::Tracks) part = s.trackIndex;
  if (list.kind == PartKind::PlaylistEntries) part = s.playlistIndex - 1;
  if (part == followedPart_ || part < 0) return;
  followedPart_ = part;
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if ((*it)->data(0, kPartRole).isValid() && (*it)->data(0, kPartRole).toInt() == part) {
      if ((*it)->parent()) (*it)->parent()->setExpanded(true);
      tree_->setCurrentItem(*it);
      return;
    }
}

void ChapterPage::takeSelection(QTreeWidgetItem* item) {
  const QVariant part = item ? item->data(0, kPartRole) : QVariant();
  play_->setEnabled(part.isValid());
  // A title or the root keeps the part chosen before: a double-click there plays that one.
  if (part.isValid()) storedPart_ = part.toInt();
}

void ChapterPage::playStoredPart() {
  core_.commands().run(QLatin1String(kPartControl), storedPart_);
}

}  // namespace kv::navigation
