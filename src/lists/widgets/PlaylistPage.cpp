#include "lists/widgets/PlaylistPage.h"

#include "core/widgets/DroppedPaths.h"
#include "core/widgets/StyleIcon.h"
#include "lists/Playlists.h"
#include "lists/widgets/PlaylistModel.h"
#include "media/open/FileFilters.h"
#include "media/open/OpenCommands.h"
#include "settings/SettingKeys.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace kv::lists {

namespace keys = kv::settings::keys;

namespace {
enum Button { New, Delete, AddFolder, AddFile, Find, FindNext, Play };
struct ButtonLook {
  QStyle::StandardPixmap icon;  // the style's own pictures: no icon theme or emoji font needed
  const char* toolTip;
};
constexpr ButtonLook kButtons[] = {
    {QStyle::SP_FileDialogNewFolder, "New playlist"},
    {QStyle::SP_DialogDiscardButton, "Delete"},
    {QStyle::SP_DirOpenIcon, "Add a folder"},
    {QStyle::SP_FileIcon, "Add a file"},
    {QStyle::SP_FileDialogContentsView, "Find"},
    {QStyle::SP_ArrowDown, "Find next"},
    {QStyle::SP_MediaPlay, "Play"},
};
}  // namespace

PlaylistPage::PlaylistPage(core::FeatureRegistry& features, PlaylistBrowser& browser,
                           PlaylistPageHooks hooks, QWidget* parent)
    : QWidget(parent),
      features_(features),
      browser_(browser),
      hooks_(std::move(hooks)),
      model_(new PlaylistModel(browser.library(), this)),
      tree_(new QTreeView(this)),
      note_(new QLabel(this)) {
  tree_->setObjectName(QStringLiteral("spSkinTreeView2"));
  tree_->setModel(model_);
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);  // one height for all rows: long lists lay out at once
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->viewport()->setAcceptDrops(true);
  tree_->viewport()->installEventFilter(this);
  note_->setObjectName(QStringLiteral("PlaylistNote"));
  note_->setWordWrap(true);
  note_->hide();

  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  for (int i = 0; i < int(buttons_.size()); ++i) {
    auto* b = new QPushButton(widgets::styleIcon(kButtons[i].icon), QString(), this);
    b->setObjectName(QStringLiteral("spSkinSpeedButton%1").arg(i + 1));
    b->setToolTip(QString::fromUtf8(kButtons[i].toolTip));
    b->setFixedWidth(28);
    row->addWidget(b);
    buttons_[std::size_t(i)] = b;
  }
  row->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_, 1);
  layout->addWidget(note_);
  layout->addLayout(row);

  connect(buttons_[New], &QPushButton::clicked, this, &PlaylistPage::newPlaylist);
  connect(buttons_[Delete], &QPushButton::clicked, this, [this] {
    if (QMenu* menu = features_.menu(QStringLiteral("DeletePopupMenu")))
      menu->popup(buttons_[Delete]->mapToGlobal(QPoint(0, buttons_[Delete]->height())));
  });
  connect(buttons_[AddFolder], &QPushButton::clicked, this, &PlaylistPage::addFolder);
  connect(buttons_[AddFile], &QPushButton::clicked, this, &PlaylistPage::addFile);
  connect(buttons_[Find], &QPushButton::clicked, this, &PlaylistPage::find);
  connect(buttons_[FindNext], &QPushButton::clicked, this, [this] { browser_.findNext(); });
  connect(buttons_[Play], &QPushButton::clicked, this, [this] { browser_.playSelected(); });
  connect(tree_, &QTreeView::doubleClicked, this, [this] { browser_.playSelected(); });
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (!mirroring_ && current.isValid()) browser_.select(PlaylistModel::nodeOf(current));
          });
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* treeMenu = new QMenu(this);
  QAction* importing = treeMenu->addAction(tr("Import playlist (M3U)..."));
  importing->setObjectName(QStringLiteral("ImportPlaylist"));
  QAction* exporting = treeMenu->addAction(tr("Export playlist (M3U)..."));
  exporting->setObjectName(QStringLiteral("ExportPlaylist"));
  connect(importing, &QAction::triggered, this, &PlaylistPage::importPlaylist);
  connect(exporting, &QAction::triggered, this, &PlaylistPage::exportPlaylist);
  connect(tree_, &QWidget::customContextMenuRequested, this,
          [this, treeMenu, exporting](QPoint at) {
            exporting->setEnabled(browser_.library().count() > 0);
            treeMenu->popup(tree_->viewport()->mapToGlobal(at));
          });
  connect(&browser_, &PlaylistBrowser::selectionChanged, this, &PlaylistPage::showSelection);
  // A rebuild resets the model after the browser chose its node: show the choice again.
  connect(model_, &QAbstractItemModel::modelReset, this, &PlaylistPage::showSelection);
  connect(&browser_.library(), &PlaylistLibrary::changed, this, &PlaylistPage::showNote);
  connect(&browser_.library(), &PlaylistLibrary::currentChanged, this, &PlaylistPage::showNote);
  showSelection();
  showNote();
}

void PlaylistPage::showSelection() {
  const QModelIndex index = model_->indexOf(browser_.selected());
  mirroring_ = true;
  if (index.isValid()) {
    tree_->expand(index.parent().isValid() ? index.parent() : index);
    tree_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    tree_->scrollTo(index);
  } else {
    tree_->selectionModel()->clear();
  }
  mirroring_ = false;
  updateButtons();
}

void PlaylistPage::updateButtons() {
  const PlaylistButtons b = browser_.buttons();
  buttons_[Delete]->setEnabled(b.remove);
  buttons_[AddFolder]->setEnabled(b.addFolder);
  buttons_[AddFile]->setEnabled(b.addFile);
  buttons_[Find]->setEnabled(b.find);
  buttons_[FindNext]->setEnabled(b.findNext);
  buttons_[Play]->setEnabled(b.play);
}

void PlaylistPage::setNote(const QString& note) {
  addNote_ = note;
  showNote();
}

void PlaylistPage::showNote() {
  QStringList parts;
  const PlaylistLibrary& library = browser_.library();
  if (const int current = library.currentNumber(); current > 0)
    if (const int missing = library.missingCount(current); missing > 0)
      parts << tr("%n entry(s) of this playlist name missing files and are not shown.", nullptr,
                  missing);
  if (!addNote_.isEmpty()) parts << addNote_;
  note_->setText(parts.join(QLatin1Char(' ')));
  note_->setVisible(!parts.isEmpty());
}

void PlaylistPage::newPlaylist() {
  browser_.createPlaylist(hooks_.askText(open::DialogMode::PlaylistName));
}

void PlaylistPage::addFile() {
  core::UserPrompts* prompts = features_.core().prompts();
  if (!prompts || browser_.library().currentNumber() < 1) return;
  const QString chosen = prompts->chooseFile(open::mediaFilterEntries());
  if (chosen.isEmpty()) return;
  setNote({});
  browser_.addFiles({chosen}, true);
  open::rememberOpenFolder(chosen);
}

void PlaylistPage::addFolder() {
  core::UserPrompts* prompts = features_.core().prompts();
  if (!prompts || browser_.library().currentNumber() < 1) return;
  const QString chosen = prompts->chooseFolder(settings::read(keys::options::OpenFolder));
  if (chosen.isEmpty()) return;
  // The browser opens next time where this folder is, so a sibling is one click away.
  settings::write(keys::options::OpenFolder, QFileInfo(chosen).absolutePath() + QLatin1Char('/'));
  hooks_.addPaths({chosen});
}

void PlaylistPage::find() {
  if (const QString keyword = hooks_.askText(open::DialogMode::Keyword); !keyword.isEmpty())
    browser_.find(keyword.toUpper());
}

QString PlaylistPage::choosePlaylistFile(bool save) {
  QFileDialog dialog(window(), window()->windowTitle(), settings::read(keys::options::OpenPath));
  dialog.setObjectName(QStringLiteral("PlaylistFileDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // the hot keys' pause and the tests reach it
  dialog.setNameFilter(tr("M3U playlists (*.m3u *.m3u8)"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save) dialog.setDefaultSuffix(QStringLiteral("m3u8"));
  input::HotKeys& keys = features_.core().hotKeys();
  keys.hold();
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  keys.release();
  return chosen ? dialog.selectedFiles().constFirst() : QString();
}

void PlaylistPage::importPlaylist() {
  const QString path = choosePlaylistFile(false);
  if (path.isEmpty()) return;
  const Result<QStringList> entries = importM3u(path);
  if (!entries) {
    setNote(tr("%1 could not be read: %2").arg(path, entries.error()));
    return;
  }
  setNote({});
  browser_.createPlaylist(QFileInfo(path).completeBaseName());
  browser_.addFiles(*entries, false);
}

void PlaylistPage::exportPlaylist() {
  PlaylistLibrary& library = browser_.library();
  if (library.count() == 0) return;
  const QString path = choosePlaylistFile(true);
  if (path.isEmpty()) return;
  const Result<> written = exportM3u(path, library.shownPaths(library.currentNumber()));
  setNote(written ? QString() : tr("%1 could not be written: %2").arg(path, written.error()));
}

bool PlaylistPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched != tree_->viewport()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      if (core::droppedPaths(drag->mimeData()).isEmpty()) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QStringList paths = core::droppedPaths(drop->mimeData());
      if (paths.isEmpty()) return false;
      drop->acceptProposedAction();
      hooks_.addPaths(paths);
      return true;
    }
    default: return QWidget::eventFilter(watched, event);
  }
}

}  // namespace kv::lists
