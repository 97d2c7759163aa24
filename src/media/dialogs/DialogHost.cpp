/*
 * Runs a skinned dialog with one stacked page per DialogMode. mode_ is set before the dialog is
 * shown. showEvent then selects the page, shows the buttons that dialogModeInfo asks for, lays out
 * and centres the window, and enables OK. OK goes through acceptPage, which checks the go-to-time
 * entry and sets result_; done fills in a missing resume answer and emits closed. On the
 * open-media page, the browse buttons use runFileDialog to fill the media and subtitle edits.
 */
#include "media/dialogs/DialogHost.h"

#include "media/dialogs/FileDialog.h"
#include "media/open/DialogModes.h"
#include "media/open/FileFilters.h"
#include "media/open/OpenCommands.h"
#include "platform/Folders.h"
#include "settings/SettingKeys.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kv::open_dialogs {

namespace keys = kv::settings::keys;

namespace {
// Index passed to lines_ for the message shown when the chosen time is past the duration.
constexpr int kTimeBeyondLengthLine = 260;
constexpr int kMargin = 8;
constexpr int kBrowseWidth = 28;
constexpr int kRowHeight = 24;
}  // namespace

DialogHost::DialogHost(LineLookup lines, QWidget* parent)
    : SkinDialog(parent), lines_(lines), texts_(std::move(lines)) {
  setObjectName(QStringLiteral("TForm3"));
  // The skin loads only if the file exists, and its result is ignored.
  const QString fsk = QDir(platform::skinWorkFolder()).filePath(QStringLiteral("ChildForm.fsk"));
  if (QFileInfo::exists(fsk)) (void)loadSkin(fsk);

  // A replaceable member; this default returns an empty string on cancel, which both browse
  // handlers treat as nothing chosen.
  runFileDialog = [this](const QStringList& filters) {
    FileDialog dialog(lines_, this);
    dialog.setFilterEntries(filters);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenPath() : QString();
  };

  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  notebook_ = new QStackedWidget(content);
  notebook_->setObjectName(QStringLiteral("spSkinNotebook1"));
  // Pages are added in mode-number order from 1, which page() reaches through pageForMode. Only
  // go-to-time and open-media get content here; the rest are empty widgets.
  for (int number = 1; number <= open::kDialogModeCount; ++number) {
    const auto mode = open::DialogMode(number);
    QWidget* pageWidget = mode == open::DialogMode::GoToTime    ? buildGoToTimePage()
                          : mode == open::DialogMode::OpenMedia ? buildOpenMediaPage()
                                                      : new QWidget(notebook_);
    pageWidget->setObjectName(QString(QLatin1Char(open::dialogModeInfo(mode)->pageCaption)));
    notebook_->addWidget(pageWidget);
  }
  column->addWidget(notebook_, 1);

  checkBox_ = new QCheckBox(content);
  checkBox_->setObjectName(QStringLiteral("spSkinCheckRadioBox3"));
  ok_ = new QPushButton(QStringLiteral("Ok"), content);
  ok_->setObjectName(QStringLiteral("spSkinButton1"));
  ok_->setDefault(true);
  cancel_ = texts_.text(new QPushButton(content), line::Cancel);
  cancel_->setObjectName(QStringLiteral("spSkinButton2"));
  secondOk_ = new QPushButton(QStringLiteral("Ok"), content);
  secondOk_->setObjectName(QStringLiteral("spSkinButton3"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(checkBox_);
  buttons->addStretch(1);
  // Left to right: check box, stretch, Ok, second Ok, Cancel.
  for (QPushButton* b : {ok_, secondOk_, cancel_}) buttons->addWidget(b);
  column->addLayout(buttons);
  setContent(content);

  connect(ok_, &QPushButton::clicked, this, &DialogHost::acceptPage);
  // The second Ok accepts with result_ true and skips acceptPage's checks.
  connect(secondOk_, &QPushButton::clicked, this, [this] {
    result_ = true;
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* DialogHost::page(open::DialogMode mode) const {
  // Null for a mode that dialogModeInfo does not know.
  return open::dialogModeInfo(mode) ? notebook_->widget(open::pageForMode(mode)) : nullptr;
}

QWidget* DialogHost::buildGoToTimePage() {
  auto* pageWidget = new QWidget(notebook_);
  auto* row = new QHBoxLayout(pageWidget);
  struct Field {
    const char* caption;
    const char* name;
    int maximum;
    QSpinBox** spin;
  };
  // Hours run 0 to 9, minutes and seconds 0 to 59; the loop stores each spin box through the
  // member pointer.
  const Field fields[] = {{"Hour:", "SpinHour", 9, &hours_},
                          {"Minute:", "SpinMinute", 59, &minutes_},
                          {"Second:", "SpinSecond", 59, &seconds_}};
  for (const Field& field : fields) {
    row->addWidget(new QLabel(QLatin1String(field.caption), pageWidget));
    auto* spin = new QSpinBox(pageWidget);
    spin->setObjectName(QLatin1String(field.name));
    spin->setRange(0, field.maximum);
    row->addWidget(spin);
    *field.spin = spin;
  }
  return pageWidget;
}

QWidget* DialogHost::buildOpenMediaPage() {
  // Fixed positions: the page is laid out on show from the label widths.
  auto* pageWidget = new QWidget(notebook_);
  mediaLabel_ = texts_.text(new QLabel(pageWidget), line::MediaFileLabel);
  subtitleLabel_ = texts_.text(new QLabel(pageWidget), line::SubtitleFileLabel);
  mediaEdit_ = new QLineEdit(pageWidget);
  mediaEdit_->setObjectName(QStringLiteral("spSkinEdit5"));
  subtitleEdit_ = new QLineEdit(pageWidget);
  subtitleEdit_->setObjectName(QStringLiteral("spSkinEdit7"));
  mediaBrowse_ = new QPushButton(QStringLiteral("..."), pageWidget);
  mediaBrowse_->setObjectName(QStringLiteral("spSkinButton10"));
  subtitleBrowse_ = new QPushButton(QStringLiteral("..."), pageWidget);
  subtitleBrowse_->setObjectName(QStringLiteral("spSkinButton13"));
  connect(mediaEdit_, &QLineEdit::textChanged, this, &DialogHost::updateOkEnabled);
  connect(mediaBrowse_, &QPushButton::clicked, this, &DialogHost::browseMedia);
  connect(subtitleBrowse_, &QPushButton::clicked, this, &DialogHost::browseSubtitle);
  return pageWidget;
}

void DialogHost::layoutOpenMediaPage() {
  const QFontMetrics metrics(mediaLabel_->font());
  const int mediaWidth = metrics.horizontalAdvance(mediaLabel_->text());
  const int subtitleWidth = metrics.horizontalAdvance(subtitleLabel_->text());
  // With label widths 80 and 100, the edits start at 8+100+8 = 116.
  const int editLeft = kMargin + std::max(mediaWidth, subtitleWidth) + kMargin;
  const open::PageDLayout layout =
      open::pageDLayout(mediaWidth, subtitleWidth, editLeft, kBrowseWidth);
  resize(layout.window);
  // The two rows sit at y 8 and 8+24+8 = 40.
  const int rows[] = {kMargin, kMargin + kRowHeight + kMargin};
  mediaLabel_->setGeometry(kMargin, rows[0], mediaWidth, kRowHeight);
  subtitleLabel_->setGeometry(kMargin, rows[1], subtitleWidth, kRowHeight);
  mediaEdit_->setGeometry(editLeft, rows[0], layout.editWidth, kRowHeight);
  subtitleEdit_->setGeometry(editLeft, rows[1], layout.editWidth, kRowHeight);
  mediaBrowse_->setGeometry(layout.browseLeft, rows[0], kBrowseWidth, kRowHeight);
  subtitleBrowse_->setGeometry(layout.browseLeft, rows[1], kBrowseWidth, kRowHeight);
}

QString DialogHost::mediaPath() const { return mediaEdit_->text(); }
QString DialogHost::subtitlePath() const { return subtitleEdit_->text(); }

void DialogHost::browseMedia() {
  const QString chosen = runFileDialog(open::mediaFilterEntries());
  if (chosen.isEmpty()) return;
  // The subtitle is cleared first so an old subtitle is not kept when no file lies beside the new
  // media; setText then fires textChanged and updates OK.
  subtitleEdit_->clear();
  mediaEdit_->setText(chosen);
  const QString srt = open::subtitleBesideMedia(chosen);
  if (!srt.isEmpty()) subtitleEdit_->setText(srt);
  open::rememberOpenFolder(chosen);
}

void DialogHost::browseSubtitle() {
  const QString chosen = runFileDialog({open::subtitleFilterEntry()});
  if (chosen.isEmpty()) return;
  subtitleEdit_->setText(chosen);
  open::rememberOpenFolder(chosen);
}

void DialogHost::updateOkEnabled() {
  const open::DialogModeInfo* info = open::dialogModeInfo(mode_);
  if (!info) return;
  // For WhenEditFilled, a page with no line edit leaves OK disabled.
  switch (info->okStart) {
    case open::OkStart::Enabled: ok_->setEnabled(true); break;
    case open::OkStart::Disabled: ok_->setEnabled(false); break;
    case open::OkStart::WhenEditFilled: {
      // Pages H and I are filled by their owners: their first line edit counts.
      const auto* edit =
          mode_ == open::DialogMode::OpenMedia ? mediaEdit_ : page(mode_)->findChild<QLineEdit*>();
      ok_->setEnabled(edit && !edit->text().isEmpty());
      break;
    }
  }
}

void DialogHost::showEvent(QShowEvent* event) {
  const open::DialogModeInfo* info = open::dialogModeInfo(mode_);
  // opened is emitted before the page and buttons are set up.
  emit opened();
  if (info) {
    notebook_->setCurrentIndex(open::pageForMode(mode_));
    // Each showing starts with no resume answer, which done later turns into Resume if it is still
    // unanswered.
    resumeAnswer_ = ResumeAnswer::Unanswered;
    ok_->setVisible(info->okAndCancel);
    cancel_->setVisible(info->okAndCancel);
    secondOk_->setVisible(info->secondOk);
    checkBox_->setVisible(info->checkBox);
    if (mode_ == open::DialogMode::OpenMedia) layoutOpenMediaPage();
    updateOkEnabled();
    checkBox_->setFixedWidth(open::checkBoxWidth(checkBox_->text()));
    move(open::centreOverMain(mainFrame_, mainClientLeft_, size()));
    checkBox_->setChecked(settings::read(keys::window_state::AutoState) != 0);
  }
  result_ = false;
  SkinDialog::showEvent(event);
  // For an unknown mode the dialog is shown first, then rejected by a queued call once showing has
  // finished.
  if (!info) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void DialogHost::acceptPage() {
  if (mode_ == open::DialogMode::GoToTime) {
    // 1 h 2 min 3 s gives 3723, which is compared with duration_.
    const std::int64_t target =
        std::int64_t(hours_->value()) * 3600 + minutes_->value() * 60 + seconds_->value();
    if (target > duration_) {
      emit informationShown(lines_(kTimeBeyondLengthLine));
      return;  // the dialog stays open for another try
    }
    emit timeChosen(target);
    result_ = true;
    accept();
    return;
  }
  // Open-media succeeds only with a media path; every other page succeeds on OK.
  result_ = mode_ == open::DialogMode::OpenMedia ? !mediaEdit_->text().isEmpty() : true;
  accept();
}

void DialogHost::done(int r) {
  // Runs on every close, including Cancel, before closed is emitted and the base class finishes.
  if (resumeAnswer_ == ResumeAnswer::Unanswered) resumeAnswer_ = ResumeAnswer::Resume;
  emit closed();
  SkinDialog::done(r);
}

}  // namespace kv::open_dialogs
