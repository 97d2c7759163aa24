#pragma once
// The file list of the file dialog: one folder's entries, folders first, files filtered by the
// chosen masks. QFileSystemModel would do, but Qt leaves every name that is not UTF-8 out of
// its listings, so a film named under another locale could not be chosen; this lists through
// the system's bytes (platform/LocalFiles.h) and keeps such names whole.
//
// The part of QFileSystemModel's interface the dialog uses: a flat model whose root (the folder)
// is the invalid index; columns name, size, type and date modified.

#include "platform/LocalFiles.h"

#include <QAbstractTableModel>
#include <QFileIconProvider>
#include <QStringList>

#include <vector>

class QFileSystemWatcher;

namespace kv::open_dialogs {

class LocalFolderModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit LocalFolderModel(QObject* parent = nullptr);

  // Lists `path` (and again whenever the folder changes); the root index of its entries.
  QModelIndex setRootPath(const QString& path);
  QString rootPath() const { return root_; }
  // Files must match one of the masks ("*.avi"), without regard to case; folders always show.
  // No masks: every file.
  void setNameFilters(const QStringList& masks);
  QStringList nameFilters() const { return masks_; }
  // Reads the folder again.
  void refresh();

  // The entry at `path`: the root for the folder itself, invalid for anything else not listed.
  QModelIndex index(const QString& path, int column = 0) const;
  using QAbstractTableModel::index;
  bool isDir(const QModelIndex& index) const;
  QString fileName(const QModelIndex& index) const;
  QString filePath(const QModelIndex& index) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const platform::LocalEntry* entry(const QModelIndex& index) const;

  QString root_;
  QStringList masks_;
  std::vector<platform::LocalEntry> all_;    // the folder as listed
  std::vector<platform::LocalEntry> shown_;  // after the masks, sorted
  QFileSystemWatcher* watcher_;
  QFileIconProvider icons_;
};

}  // namespace kv::open_dialogs
