#pragma once
// The playlist tree as a Qt model over the playlist library: one top-level row per playlist (its
// name), under it one row per entry whose file exists (the file name; the full path as tool
// tip). The model is reset whenever the library checks its files again, so a view of 10,000
// entries costs one reset, not one widget per entry.

#include "lists/PlaylistFind.h"
#include "lists/PlaylistLibrary.h"

#include <QAbstractItemModel>
#include <QIcon>

namespace kv::lists {

class PlaylistModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit PlaylistModel(PlaylistLibrary& library, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // A node and its index, both ways.
  static TreeNode nodeOf(const QModelIndex& index);
  QModelIndex indexOf(TreeNode node) const;

 private:
  PlaylistLibrary& library_;
  QIcon playlistIcon_;
  QIcon entryIcon_;
};

}  // namespace kv::lists
