/*
 * Builds the skinned file chooser and keeps its parts in step. One LocalFolderModel feeds both a
 * wrapping list view and a details tree, stacked so that only the chosen view style shows, while
 * the folder combo, name edit and filter combo steer it. Every folder change goes through
 * setFolder, which refuses non-local folders, repoints both views and rebuilds the combo's
 * ancestor chain. Until setFilterEntries runs, no masks apply. chosenPath() resolves the typed
 * name against the current folder. Texts go through texts_ so that applyTexts() can set them
 * again.
 */
#include "media/widgets/FileDialog.h"

#include "media/widgets/LocalFolderModel.h"

#include "platform/Folders.h"
#include "settings/SettingKeys.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>

namespace kv::open_dialogs {

namespace keys = kv::settings::keys;

namespace {
// One view style: the menu item's object name, its tag, the list view's mode and its icon size in
// pixels. Rows sit in tag order, so kViews[tag] is the row for that tag, which setViewStyle relies
// on.
struct ViewRow {
  const char* objectName;
  int tag;
  QListView::ViewMode mode;
  int iconSize;
};
// The view menu: items a1..d1 with Tags 0..3; details uses the tree view.
constexpr ViewRow kViews[] = {
    {"a1", vsLargeIcons, QListView::IconMode, 32},
    {"b1", vsSmallIcons, QListView::IconMode, 16},
    {"c1", vsList, QListView::ListMode, 16},
    {"d1", vsDetails, QListView::ListMode, 16},
};

QToolButton* makeButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(parent->style()->standardIcon(icon));
  button->setAutoRaise(true);
  return button;
}
}  // namespace

// lines_ is declared before texts_, so it copies `lines` before texts_ moves it away; swapping the
// two members' order would leave lines_ holding a moved-from function.
FileDialog::FileDialog(LineLookup lines, QWidget* parent)
    : SkinDialog(parent), lines_(lines), texts_(std::move(lines)) {
  setObjectName(QStringLiteral("TForm7"));
  const QString fsk = QDir(platform::skinWorkFolder()).filePath(QStringLiteral("ChildForm.fsk"));
  if (QFileInfo::exists(fsk)) (void)loadSkin(fsk);  // without a skin the plain frame stays

  auto* content = new QWidget(this);
  auto* grid = new QGridLayout(content);

  model_ = new LocalFolderModel(this);  // files outside the masks are hidden, not greyed

  auto* lookIn = texts_.text(new QLabel(content), line::LookIn);
  folderCombo_ = new QComboBox(content);
  folderCombo_->setObjectName(QStringLiteral("bsSkinShellComboBox1"));
  auto* back = makeButton(content, "bsSkinSpeedButton1", QStyle::SP_ArrowBack);
  auto* up = makeButton(content, "bsSkinSpeedButton2", QStyle::SP_FileDialogToParent);
  auto* newFolder = makeButton(content, "bsSkinSpeedButton3", QStyle::SP_FileDialogNewFolder);
  viewButton_ = makeButton(content, "bsSkinSpeedButton4", QStyle::SP_FileDialogDetailedView);
  // Tooltips take consecutive lines from HintBack in the order of this list: back gets 316, up
  // 317, new folder 318 and view 319. Reordering the list reassigns the hints.
  int hint = line::HintBack;  // back, up one level, new folder, view menu
  for (QToolButton* b : {back, up, newFolder, viewButton_}) texts_.toolTip(b, hint++);
  auto* top = new QHBoxLayout;
  top->addWidget(lookIn);
  top->addWidget(folderCombo_, 1);
  for (QToolButton* b : {back, up, newFolder, viewButton_}) top->addWidget(b);
  grid->addLayout(top, 0, 0, 1, 3);

  fileList_ = new QStackedWidget(content);
  fileList_->setObjectName(QStringLiteral("bsSkinFileListView1"));
  listView_ = new QListView(fileList_);
  listView_->setModel(model_);
  listView_->setResizeMode(QListView::Adjust);
  listView_->setWrapping(true);
  detailsView_ = new QTreeView(fileList_);
  detailsView_->setModel(model_);
  detailsView_->setRootIsDecorated(false);
  detailsView_->setItemsExpandable(false);
  fileList_->addWidget(listView_);
  fileList_->addWidget(detailsView_);
  grid->addWidget(fileList_, 1, 0, 1, 3);

  nameEdit_ = new QLineEdit(content);
  nameEdit_->setObjectName(QStringLiteral("bsSkinEdit1"));
  filterCombo_ = new QComboBox(content);
  filterCombo_->setObjectName(QStringLiteral("bsSkinFilterComboBox1"));
  ok_ = texts_.text(new QPushButton(content), line::Ok);
  ok_->setObjectName(QStringLiteral("BTok"));
  ok_->setDefault(true);
  cancel_ = texts_.text(new QPushButton(content), line::Cancel);
  cancel_->setObjectName(QStringLiteral("BTcancel"));
  grid->addWidget(texts_.text(new QLabel(content), line::FileName), 2, 0);
  grid->addWidget(nameEdit_, 2, 1);
  grid->addWidget(ok_, 2, 2);
  grid->addWidget(texts_.text(new QLabel(content), line::FileType), 3, 0);
  grid->addWidget(filterCombo_, 3, 1);
  grid->addWidget(cancel_, 3, 2);
  setContent(content);

  viewMenu_ = new QMenu(this);
  viewMenu_->setObjectName(QStringLiteral("ViewMenu"));
  for (const ViewRow& row : kViews) {
    // Each item's text line is ViewLargeIcons plus its tag, so the four items take 312 to 315. The
    // tag also goes into the action's data, which setViewStyle compares to tick the current item.
    QAction* action = texts_.text(viewMenu_->addAction(QString()), line::ViewLargeIcons + row.tag);
    action->setObjectName(QLatin1String(row.objectName));
    action->setData(row.tag);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, tag = row.tag] { setViewStyle(tag); });
  }
  connect(viewButton_, &QToolButton::clicked, this,
          [this] { viewMenu_->popup(viewButton_->mapToGlobal(QPoint(0, viewButton_->height()))); });
  connect(back, &QToolButton::clicked, this, &FileDialog::goToParent);
  connect(up, &QToolButton::clicked, this, &FileDialog::goToParent);
  connect(newFolder, &QToolButton::clicked, this, &FileDialog::createNewFolder);
  // Each item's data is its full path, so picking an ancestor in the combo moves to that folder.
  connect(folderCombo_, &QComboBox::activated, this,
          [this](int index) { setFolder(folderCombo_->itemData(index).toString()); });
  // The combo index maps straight into filters_. setFilterEntries blocks this signal while it
  // refills the combo and applies the filter once itself.
  connect(filterCombo_, &QComboBox::currentIndexChanged, this, &FileDialog::applyFilter);
  connect(nameEdit_, &QLineEdit::textChanged, this, &FileDialog::updateOk);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(listView_),
                                  static_cast<QAbstractItemView*>(detailsView_)}) {
    connect(view, &QAbstractItemView::doubleClicked, this, &FileDialog::onActivated);
    // Mouse and keyboard alike: the edit follows the current item.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onSelected(current); });
  }
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (!nameEdit_->text().isEmpty()) accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  // A stored style outside 0..3 falls back to large icons inside setViewStyle.
  setViewStyle(settings::read(keys::open_dialogs::ViewStyle));
  const QString start = settings::read(keys::options::OpenPath);
  // The first usable start folder wins: the saved open path, then the documents folder, then home.
  // Empty or non-local candidates are skipped. If none passes, no folder is set and the list stays
  // empty.
  for (const QString& candidate : {start, platform::documentsFolder(), QDir::homePath()}) {
    if (!candidate.isEmpty() && platform::isLocalFolder(candidate)) {
      setFolder(candidate);
      break;
    }
  }
  updateOk();
  resize(560, 380);
}

// Blocks the combo's signals while it is rebuilt, so applyFilter does not run on each partial
// state. It runs once at the end on entry 0, or on -1 when there are no entries, which shows every
// file.
void FileDialog::setFilterEntries(const QStringList& entries) {
  filters_ = open::parseFilterEntries(entries);
  QSignalBlocker block(filterCombo_);
  filterCombo_->clear();
  for (const open::FileFilter& filter : filters_) filterCombo_->addItem(filter.description);
  filterCombo_->setCurrentIndex(filters_.isEmpty() ? -1 : 0);
  applyFilter(filterCombo_->currentIndex());
}

void FileDialog::applyFilter(int index) {
  model_->setNameFilters(index >= 0 && index < filters_.size() ? filters_[index].masks
                                                               : QStringList());
}

// The path is made absolute first. A folder that platform::isLocalFolder rejects leaves the dialog
// where it was. The model's root is the invalid index it returns, and both views take that as
// their root.
void FileDialog::setFolder(const QString& folder) {
  const QString path = QDir(folder).absolutePath();
  if (!platform::isLocalFolder(path)) return;
  const QModelIndex root = model_->setRootPath(path);
  listView_->setRootIndex(root);
  detailsView_->setRootIndex(root);
  fillFolderCombo();
}

QString FileDialog::folder() const { return model_->rootPath(); }

// Lists the current folder and each ancestor, outermost first, with the path as both text and
// data, and selects the last. For /films/new the items are /, /films and /films/new, with
// /films/new current.
void FileDialog::fillFolderCombo() {
  QSignalBlocker block(folderCombo_);
  folderCombo_->clear();
  QDir dir(folder());
  QStringList chain{dir.absolutePath()};
  while (dir.cdUp()) chain.prepend(dir.absolutePath());
  for (const QString& path : chain) folderCombo_->addItem(path, path);
  folderCombo_->setCurrentIndex(folderCombo_->count() - 1);
}

void FileDialog::goToParent() {
  QDir dir(folder());
  if (dir.cdUp()) setFolder(dir.absolutePath());
}

// Tries the base name with 0, 1, 2 and so on, and takes the first number with nothing at that
// path: if X0 exists and X1 does not, X1 is made. A failed creation returns empty without trying
// the next number, and so does using up all 100000 numbers. The refresh lists the new folder at
// once.
QString FileDialog::createNewFolder() {
  QDir dir(folder());
  // The base name comes from a language pack, which may be installed from anywhere: a separator
  // in it must not steer the new folder out of the current one.
  QString base = lines_(line::NewFolderBase);
  base.replace(QLatin1Char('/'), QLatin1Char('_'));
  for (int n = 0; n < 100000; ++n) {
    const QString path = dir.filePath(base + QString::number(n));
    if (platform::localPathExists(path)) continue;
    if (!platform::makeLocalFolder(path)) return {};
    model_->refresh();
    return path;
  }
  return {};
}

// Clamps the style, then applies its kViews row. Icon modes flow left to right and list modes top
// to bottom, where wrapping makes columns. Details switches the stack to the tree. The style is
// stored on every call, including the one from the constructor.
void FileDialog::setViewStyle(int style) {
  if (style < vsLargeIcons || style > vsDetails) style = vsLargeIcons;
  viewStyle_ = style;
  const ViewRow& row = kViews[style];
  listView_->setViewMode(row.mode);
  listView_->setIconSize(QSize(row.iconSize, row.iconSize));
  listView_->setFlow(row.mode == QListView::IconMode ? QListView::LeftToRight
                                                     : QListView::TopToBottom);
  fileList_->setCurrentWidget(style == vsDetails ? static_cast<QWidget*>(detailsView_) : listView_);
  for (QAction* action : viewMenu_->actions()) action->setChecked(action->data().toInt() == style);
  settings::write(keys::open_dialogs::ViewStyle, style);
}

// An empty name gives an empty path. An absolute name is taken as typed, and a relative one is
// joined to the current folder: in /films, a.avi gives /films/a.avi.
QString FileDialog::chosenPath() const {
  const QString name = nameEdit_->text();
  if (name.isEmpty()) return {};
  return QDir::isAbsolutePath(name) ? name : QDir(folder()).filePath(name);
}

// Only files are copied into the name edit; moving onto a folder keeps what was typed.
void FileDialog::onSelected(const QModelIndex& index) {
  if (index.isValid() && !model_->isDir(index)) nameEdit_->setText(model_->fileName(index));
}

// A folder is entered rather than chosen. A file first fills the edit and then accepts.
void FileDialog::onActivated(const QModelIndex& index) {
  if (model_->isDir(index)) {
    setFolder(model_->filePath(index));
    return;
  }
  onSelected(index);
  if (!nameEdit_->text().isEmpty()) accept();
}

void FileDialog::updateOk() { ok_->setEnabled(!nameEdit_->text().isEmpty()); }

}  // namespace kv::open_dialogs
