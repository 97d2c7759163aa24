#include "lists/widgets/SearchRunner.h"

#include "platform/Folders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kv::lists {

namespace {
// The name just found is shown this often, not once per file: a search may find thousands a
// second.
constexpr int kShowLatestMs = 50;
}  // namespace

SearchRunner::SearchRunner(QWidget* parent)
    : SkinDialog(parent),
      message_(new QLabel(this)),
      latest_(new QLabel(this)),
      cancel_(new QPushButton(tr("Cancel"), this)),
      poll_(new QTimer(this)) {
  setObjectName(QStringLiteral("TForm8"));
  (void)loadSkin(platform::joinPath(platform::skinWorkFolder(), QStringLiteral("ChildForm.fsk")));
  message_->setObjectName(QStringLiteral("spSkinLabel1"));
  latest_->setObjectName(QStringLiteral("spSkinLabel2"));
  latest_->setMinimumWidth(320);
  latest_->setTextFormat(Qt::PlainText);
  cancel_->setObjectName(QStringLiteral("SearchCancel"));
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->addWidget(message_);
  column->addWidget(latest_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  column->addLayout(buttons);
  setContent(content);
  resize(380, 140);
  poll_->setInterval(kShowLatestMs);
  connect(poll_, &QTimer::timeout, this, &SearchRunner::showLatest);
  connect(cancel_, &QPushButton::clicked, this, &SearchRunner::reject);
}

SearchRunner::~SearchRunner() {
  if (cancelFlag_) cancelFlag_->store(true);
  if (worker_.joinable()) worker_.join();
}

void SearchRunner::start(const FolderSearch& search, const QString& message, QWidget* over,
                         std::function<void(const FolderSearchResult&)> done) {
  cancel();
  done_ = std::move(done);
  message_->setText(message);
  latest_->clear();
  latestFound_.clear();
  cancelFlag_ = std::make_shared<std::atomic<bool>>(false);
  if (over) {
    setParent(over, windowFlags());
    setWindowModality(Qt::WindowModal);
    move(over->mapToGlobal(over->rect().center()) - rect().center());
  }
  show();
  poll_->start();
  const int generation = ++generation_;
  worker_ = std::thread([this, search, flag = cancelFlag_, generation] {
    FolderSearchResult result = searchFolder(search, flag.get(), [this](const QString& path) {
      const QMutexLocker lock(&latestLock_);
      latestFound_ = path;
    });
    QMetaObject::invokeMethod(
        this,
        [this, generation, result = std::move(result)]() mutable {
          if (generation != generation_) return;  // a search cancelled by a newer one
          result_ = std::move(result);
          finish();
        },
        Qt::QueuedConnection);
  });
}

void SearchRunner::cancel() {
  if (!worker_.joinable()) return;
  cancelFlag_->store(true);
  worker_.join();
  ++generation_;  // its queued result is for nobody now
  done_ = nullptr;
  poll_->stop();
  hide();
}

void SearchRunner::reject() {
  if (running())
    cancelFlag_->store(true);  // the walk stops; its result still comes back
  else
    SkinDialog::reject();
}

void SearchRunner::finish() {
  if (worker_.joinable()) worker_.join();
  poll_->stop();
  hide();
  if (auto done = std::exchange(done_, nullptr)) done(result_);
}

void SearchRunner::showLatest() {
  const QMutexLocker lock(&latestLock_);
  latest_->setText(
      latest_->fontMetrics().elidedText(latestFound_, Qt::ElideMiddle, latest_->width()));
}

}  // namespace kv::lists
