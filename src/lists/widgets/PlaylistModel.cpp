#include "lists/widgets/PlaylistModel.h"

#include "core/widgets/StyleIcon.h"

namespace kv::lists {

// A row's internal id is its playlist's number for entries and 0 for playlists.
PlaylistModel::PlaylistModel(PlaylistLibrary& library, QObject* parent)
    : QAbstractItemModel(parent), library_(library) {
  playlistIcon_ = widgets::styleIcon(QStyle::SP_DirIcon);
  entryIcon_ = widgets::styleIcon(QStyle::SP_FileIcon);
  connect(&library_, &PlaylistLibrary::changed, this, [this] {
    beginResetModel();
    endResetModel();
  });
}

QModelIndex PlaylistModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid())
    return row < library_.playlistCount() ? createIndex(row, 0, quintptr(0)) : QModelIndex();
  if (parent.internalId() != 0) return {};  // entries have no children
  const int number = parent.row() + 1;
  return row < library_.shownCount(number) ? createIndex(row, 0, quintptr(number)) : QModelIndex();
}

QModelIndex PlaylistModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == 0) return {};
  return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int PlaylistModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return library_.playlistCount();
  if (parent.internalId() != 0 || parent.row() >= library_.playlistCount()) return 0;
  return library_.shownCount(parent.row() + 1);
}

int PlaylistModel::columnCount(const QModelIndex&) const { return 1; }

QVariant PlaylistModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TreeNode node = nodeOf(index);
  switch (role) {
    case Qt::DisplayRole: return nodeText(library_, node);
    case Qt::DecorationRole: return node.entry == 0 ? playlistIcon_ : entryIcon_;
    case Qt::ToolTipRole: {
      if (node.entry != 0) return library_.shownPath(node.playlist, node.entry);
      const int missing = library_.missingCount(node.playlist);
      const QString shown = tr("%n file(s)", nullptr, library_.shownCount(node.playlist));
      return missing == 0 ? shown : shown + tr(", %n missing and not shown", nullptr, missing);
    }
    default: return {};
  }
}

Qt::ItemFlags PlaylistModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

TreeNode PlaylistModel::nodeOf(const QModelIndex& index) {
  if (!index.isValid()) return {};
  if (index.internalId() == 0) return {index.row() + 1, 0};
  return {int(index.internalId()), index.row() + 1};
}

QModelIndex PlaylistModel::indexOf(TreeNode node) const {
  if (node.playlist < 1 || node.playlist > library_.playlistCount()) return {};
  const QModelIndex playlist = index(node.playlist - 1, 0);
  return node.entry == 0 ? playlist : index(node.entry - 1, 0, playlist);
}

}  // namespace kv::lists
