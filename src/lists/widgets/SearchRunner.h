#pragma once
// A folder search run off the user-interface thread: the please-wait popup (`TForm8`: the
// message `spSkinLabel1`, the file just found `spSkinLabel2`, and Cancel) shows while a worker
// thread walks the tree; the windows stay responsive, and Cancel stops the walk at once. The
// result comes back on the UI thread.

#include "lists/FolderSearch.h"
#include "skin/widgets/SkinDialog.h"

#include <QMutex>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QLabel;
class QPushButton;
class QTimer;

namespace kv::lists {

class SearchRunner : public skin::SkinDialog {
  Q_OBJECT
 public:
  explicit SearchRunner(QWidget* parent = nullptr);
  ~SearchRunner() override;

  // Starts the search and shows the popup over `over` (window-modal there); `done` runs with the
  // result once the search ended or was cancelled. A search already running is cancelled first.
  void start(const FolderSearch& search, const QString& message, QWidget* over,
             std::function<void(const FolderSearchResult&)> done);
  bool running() const { return worker_.joinable(); }
  void cancel();

 protected:
  void reject() override;  // Cancel, Escape and the frame's close box

 private:
  void finish();
  void showLatest();

  QLabel* message_;
  QLabel* latest_;
  QPushButton* cancel_;
  QTimer* poll_;
  std::thread worker_;
  std::shared_ptr<std::atomic<bool>> cancelFlag_;
  QMutex latestLock_;
  QString latestFound_;  // written by the worker, shown by the poll timer
  FolderSearchResult result_;
  int generation_ = 0;
  std::function<void(const FolderSearchResult&)> done_;
};

}  // namespace kv::lists
