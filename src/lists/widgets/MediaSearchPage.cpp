#include "lists/widgets/MediaSearchPage.h"

#include "core/UserPrompts.h"
#include "lists/Favourites.h"
#include "lists/SearchTypes.h"
#include "lists/widgets/SearchRunner.h"
#include "settings/SettingKeys.h"

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv::lists {

namespace keys = kv::settings::keys;

namespace {
constexpr int kSearchLine = 300, kTickAllLine = 301, kUntickAllLine = 302, kSizeLine = 303;
constexpr int kSearchTabLine = 306, kTypesTabLine = 307, kPleaseWaitLine = 321;
constexpr int kPathRole = Qt::UserRole;
constexpr std::int64_t kBytesPerUnit = 1000;
}  // namespace

MediaSearchPage::MediaSearchPage(open_dialogs::DialogHost& host,
                                 std::function<core::UserPrompts*()> prompts)
    : host_(host),
      prompts_(std::move(prompts)),
      tabs_(new QTabWidget(this)),
      results_(new QListWidget(this)),
      places_(new QComboBox(this)),
      types_(new QListWidget(this)),
      minimumSize_(new QSpinBox(this)),
      runner_(new SearchRunner(this)) {
  open_dialogs::LineTexts& texts = host.texts();
  tabs_->setObjectName(QStringLiteral("spSkinPageControl1"));
  results_->setObjectName(QStringLiteral("spSkinCheckListBox1"));
  results_->setUniformItemSizes(true);
  places_->setObjectName(QStringLiteral("spSkinDriveComboBox1"));
  types_->setObjectName(QStringLiteral("spSkinCheckListBox2"));
  minimumSize_->setObjectName(QStringLiteral("spSkinSpinEdit7"));
  minimumSize_->setRange(0, 100'000'000);

  auto* searchTab = new QWidget(tabs_);
  auto* searchColumn = new QVBoxLayout(searchTab);
  searchColumn->addWidget(results_, 1);
  searchColumn->addWidget(places_);
  tabs_->addTab(searchTab, texts.line(kSearchTabLine));
  tabs_->addTab(types_, texts.line(kTypesTabLine));

  auto* searchButton = texts.text(new QPushButton(this), kSearchLine);
  searchButton->setObjectName(QStringLiteral("spSkinSpeedButton1"));
  auto* tickAllButton = texts.text(new QPushButton(this), kTickAllLine);
  tickAllButton->setObjectName(QStringLiteral("spSkinSpeedButton2"));
  auto* untickAllButton = texts.text(new QPushButton(this), kUntickAllLine);
  untickAllButton->setObjectName(QStringLiteral("spSkinSpeedButton3"));
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(texts.text(new QLabel(this), kSizeLine));
  sizeRow->addWidget(minimumSize_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(searchButton);
  buttons->addWidget(tickAllButton);
  buttons->addWidget(untickAllButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_, 1);
  layout->addLayout(sizeRow);
  layout->addLayout(buttons);

  connect(searchButton, &QPushButton::clicked, this, &MediaSearchPage::search);
  connect(tickAllButton, &QPushButton::clicked, this, [this] { tickAll(true); });
  connect(untickAllButton, &QPushButton::clicked, this, [this] { tickAll(false); });
  connect(results_, &QListWidget::itemChanged, this, &MediaSearchPage::updateOk);
  connect(types_, &QListWidget::itemChanged, this, [this] {
    QStringList ticked;
    for (int i = 0; i < types_->count(); ++i)
      if (types_->item(i)->checkState() == Qt::Checked) ticked << types_->item(i)->text();
    saveSearchFileTypes(ticked);
  });
  connect(minimumSize_, &QSpinBox::valueChanged, this,
          [](int value) { settings::write(keys::search::MaxSize, value); });
  connect(places_, &QComboBox::activated, this, &MediaSearchPage::placeChosen);
}

void MediaSearchPage::aboutToShow(QDialog& host) {
  host.resize(334, 362);
  {
    const QSignalBlocker block(minimumSize_);
    minimumSize_->setValue(std::max(0, settings::read(keys::search::MaxSize)));
  }
  {
    const QSignalBlocker block(types_);
    types_->clear();
    const QStringList types = listFileTypes();
    const QList<bool> ticked = tickedSearchTypes(types);
    for (int i = 0; i < types.size(); ++i) {
      auto* item = new QListWidgetItem(types[i], types_);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      item->setCheckState(ticked[i] ? Qt::Checked : Qt::Unchecked);
    }
  }
  places_->clear();
  for (const SearchPlace& place : searchPlaces()) places_->addItem(place.label, place.folder);
  if (prompts_ && prompts_()) places_->addItem(tr("Other folder..."));
  places_->setCurrentIndex(0);
  lastPlace_ = 0;
  tabs_->setCurrentIndex(0);
  showResults({});
}

QString MediaSearchPage::chosenFolder() const { return places_->currentData().toString(); }

void MediaSearchPage::placeChosen(int index) {
  showResults({});  // a new place: the old results go
  if (!places_->itemData(index).isNull()) {
    lastPlace_ = index;
    return;
  }
  // "Other folder...": the folder chosen is added above it and stays for this showing.
  core::UserPrompts* prompts = prompts_ ? prompts_() : nullptr;
  const QString folder = prompts ? prompts->chooseFolder(chosenFolder()) : QString();
  if (folder.isEmpty()) {
    places_->setCurrentIndex(lastPlace_);
    return;
  }
  places_->insertItem(index, folder, folder);
  places_->setCurrentIndex(index);
  lastPlace_ = index;
}

bool MediaSearchPage::searching() const { return runner_->running(); }

void MediaSearchPage::hideEvent(QHideEvent* event) {
  runner_->cancel();
  DialogPage::hideEvent(event);
}

void MediaSearchPage::search() {
  tabs_->setCurrentIndex(0);
  showResults({});
  const FolderSearch request{
      {chosenFolder()}, searchFileTypes(), std::int64_t(minimumSize_->value()) * kBytesPerUnit};
  runner_->start(request, host_.texts().line(kPleaseWaitLine), &host_,
                 [this](const FolderSearchResult& result) { showResults(result.files); });
}

void MediaSearchPage::showResults(const QStringList& files) {
  const QSignalBlocker block(results_);
  results_->clear();
  for (const QString& path : files) {
    // Shown as its file name, cut as the favourites are.
    auto* item = new QListWidgetItem(favouriteCaption(path), results_);
    item->setData(kPathRole, path);
    item->setToolTip(path);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  updateOk();
}

void MediaSearchPage::tickAll(bool ticked) {
  tabs_->setCurrentIndex(0);
  {
    const QSignalBlocker block(results_);
    for (int i = 0; i < results_->count(); ++i)
      results_->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
  updateOk();
}

QStringList MediaSearchPage::tickedResults() const {
  QStringList paths;
  for (int i = 0; i < results_->count(); ++i)
    if (results_->item(i)->checkState() == Qt::Checked)
      paths << results_->item(i)->data(kPathRole).toString();
  return paths;
}

void MediaSearchPage::updateOk() { host_.setOkEnabled(!tickedResults().isEmpty()); }

}  // namespace kv::lists
