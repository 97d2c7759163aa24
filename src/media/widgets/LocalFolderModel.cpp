/*
 * Presents one folder as a flat four-column table. refresh lists the folder through the platform
 * layer into all_, keeps the folders and the mask-matching files in shown_, sorts them and resets
 * the whole model. Root changes, mask changes and the watcher's change notices all go through
 * refresh. Rows index shown_, and the invalid index stands for the folder itself in isDir,
 * fileName and filePath.
 */
#include "media/widgets/LocalFolderModel.h"

#include "media/open/FileFilters.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocale>

#include <algorithm>

namespace kv::open_dialogs {

namespace {

enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn, ColumnCount };

}  // namespace

LocalFolderModel::LocalFolderModel(QObject* parent)
    : QAbstractTableModel(parent), watcher_(new QFileSystemWatcher(this)) {
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &LocalFolderModel::refresh);
}

// The old folder is unwatched before the new one is watched. An empty path lists nothing and
// watches nothing. The invalid index returned is this model's root.
QModelIndex LocalFolderModel::setRootPath(const QString& path) {
  if (!root_.isEmpty()) watcher_->removePath(root_);
  root_ = path;
  if (!root_.isEmpty()) watcher_->addPath(root_);
  refresh();
  return {};
}

void LocalFolderModel::setNameFilters(const QStringList& masks) {
  masks_ = masks;
  refresh();
}

// This is a full reset, so views lose their current item and selection on every refresh. Folders
// pass whatever the masks are. Files sort after folders and by name without regard to case: folder
// z comes before file a.avi, and a.avi before B.avi.
void LocalFolderModel::refresh() {
  beginResetModel();
  all_ = root_.isEmpty() ? std::vector<platform::LocalEntry>{} : platform::listLocalFolder(root_);
  const open::MaskMatcher matcher(masks_);
  shown_.clear();
  for (const platform::LocalEntry& e : all_)
    if (e.folder || masks_.isEmpty() || matcher.matches(e.name)) shown_.push_back(e);
  std::sort(shown_.begin(), shown_.end(), [](const auto& a, const auto& b) {
    if (a.folder != b.folder) return a.folder;
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
  });
  endResetModel();
}

// Only direct children of the root resolve, because the parent part must equal root_ exactly;
// another spelling of the same folder misses. A file hidden by the masks gives the invalid index
// too.
QModelIndex LocalFolderModel::index(const QString& path, int column) const {
  if (path == root_) return {};
  if (QFileInfo(path).path() != root_) return {};
  const QString name = QFileInfo(path).fileName();
  for (std::size_t row = 0; row < shown_.size(); ++row)
    if (shown_[row].name == name) return createIndex(int(row), column);
  return {};
}

// Returns null for the root, for indexes of another model and for rows past the end of shown_,
// such as rows kept from before a refresh.
const platform::LocalEntry* LocalFolderModel::entry(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this || index.row() < 0 ||
      std::size_t(index.row()) >= shown_.size())
    return nullptr;
  return &shown_[std::size_t(index.row())];
}

bool LocalFolderModel::isDir(const QModelIndex& index) const {
  const platform::LocalEntry* e = entry(index);
  return e ? e->folder : !index.isValid();  // the root is a folder
}

QString LocalFolderModel::fileName(const QModelIndex& index) const {
  const platform::LocalEntry* e = entry(index);
  return e ? e->name : QFileInfo(root_).fileName();
}

QString LocalFolderModel::filePath(const QModelIndex& index) const {
  const platform::LocalEntry* e = entry(index);
  return e ? platform::joinPath(root_, e->name) : root_;
}

int LocalFolderModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(shown_.size());
}

int LocalFolderModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

// Folders get the generic folder icon, and files get an icon from the provider by full path. Sizes
// align right. A file's type is its upper-cased suffix, so clip.mkv reads "MKV File".
QVariant LocalFolderModel::data(const QModelIndex& index, int role) const {
  const platform::LocalEntry* e = entry(index);
  if (!e) return {};
  if (role == Qt::DecorationRole && index.column() == NameColumn)
    return e->folder ? icons_.icon(QAbstractFileIconProvider::Folder)
                     : icons_.icon(QFileInfo(platform::joinPath(root_, e->name)));
  if (role == Qt::TextAlignmentRole && index.column() == SizeColumn)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  switch (index.column()) {
    case NameColumn: return e->name;
    case SizeColumn: return e->folder ? QString() : QLocale().formattedDataSize(e->size);
    case TypeColumn: {
      if (e->folder) return tr("Folder");
      const QString suffix = QFileInfo(e->name).suffix();
      return suffix.isEmpty() ? tr("File") : tr("%1 File").arg(suffix.toUpper());
    }
    case DateColumn: return QLocale().toString(e->modified, QLocale::ShortFormat);
    default: return {};
  }
}

QVariant LocalFolderModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case NameColumn: return tr("Name");
    case SizeColumn: return tr("Size");
    case TypeColumn: return tr("Type");
    case DateColumn: return tr("Date Modified");
    default: return {};
  }
}

}  // namespace kv::open_dialogs
