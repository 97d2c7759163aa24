/*
 * Builds the open-media page from two labels, two edits and two browse buttons placed by absolute
 * geometry. aboutToShow computes the positions and the window size from the current label texts,
 * so the layout follows the loaded language each time the page shows. The browse buttons run the
 * host's file dialog and write its result into the edits.
 */
#include "media/widgets/OpenMediaPage.h"

#include "media/open/FileFilters.h"
#include "media/open/OpenCommands.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace kv::open_dialogs {

namespace {
// Pixel sizes of the fixed layout: the gap, the browse button width and the row height.
constexpr int kMargin = 8;
constexpr int kBrowseWidth = 28;
constexpr int kRowHeight = 24;
}  // namespace

OpenMediaPage::OpenMediaPage(DialogHost& host) : host_(host) {
  // Fixed positions: the page is laid out on show from the label widths.
  mediaLabel_ = host.texts().text(new QLabel(this), line::MediaFileLabel);
  subtitleLabel_ = host.texts().text(new QLabel(this), line::SubtitleFileLabel);
  mediaEdit_ = new QLineEdit(this);
  mediaEdit_->setObjectName(QStringLiteral("spSkinEdit5"));
  subtitleEdit_ = new QLineEdit(this);
  subtitleEdit_->setObjectName(QStringLiteral("spSkinEdit7"));
  mediaBrowse_ = new QPushButton(QStringLiteral("..."), this);
  mediaBrowse_->setObjectName(QStringLiteral("spSkinButton10"));
  subtitleBrowse_ = new QPushButton(QStringLiteral("..."), this);
  subtitleBrowse_->setObjectName(QStringLiteral("spSkinButton13"));
  connect(mediaBrowse_, &QPushButton::clicked, this, &OpenMediaPage::browseMedia);
  connect(subtitleBrowse_, &QPushButton::clicked, this, &OpenMediaPage::browseSubtitle);
}

void OpenMediaPage::aboutToShow(QDialog& host) {
  const QFontMetrics metrics(mediaLabel_->font());
  const int mediaWidth = metrics.horizontalAdvance(mediaLabel_->text());
  const int subtitleWidth = metrics.horizontalAdvance(subtitleLabel_->text());
  // The edits start one margin past the wider label. Labels 60 and 90 pixels wide give 8 + 90 + 8
  // = 106. The two rows then sit at y 8 and y 40.
  const int editLeft = kMargin + std::max(mediaWidth, subtitleWidth) + kMargin;
  const open::PageDLayout layout =
      open::pageDLayout(mediaWidth, subtitleWidth, editLeft, kBrowseWidth);
  host.resize(layout.window);
  const int rows[] = {kMargin, kMargin + kRowHeight + kMargin};
  mediaLabel_->setGeometry(kMargin, rows[0], mediaWidth, kRowHeight);
  subtitleLabel_->setGeometry(kMargin, rows[1], subtitleWidth, kRowHeight);
  mediaEdit_->setGeometry(editLeft, rows[0], layout.editWidth, kRowHeight);
  subtitleEdit_->setGeometry(editLeft, rows[1], layout.editWidth, kRowHeight);
  mediaBrowse_->setGeometry(layout.browseLeft, rows[0], kBrowseWidth, kRowHeight);
  subtitleBrowse_->setGeometry(layout.browseLeft, rows[1], kBrowseWidth, kRowHeight);
}

QString OpenMediaPage::mediaPath() const { return mediaEdit_->text(); }
QString OpenMediaPage::subtitlePath() const { return subtitleEdit_->text(); }

void OpenMediaPage::browseMedia() {
  const QString chosen = host_.runFileDialog(open::mediaFilterEntries());
  // A cancelled dialog returns empty and leaves the edits and the remembered folder untouched.
  if (chosen.isEmpty()) return;
  // The subtitle is cleared first, so a subtitle from an earlier media file does not stay when
  // none lies beside the new one.
  subtitleEdit_->clear();
  mediaEdit_->setText(chosen);
  const QString srt = open::subtitleBesideMedia(chosen);
  if (!srt.isEmpty()) subtitleEdit_->setText(srt);
  open::rememberOpenFolder(chosen);
}

void OpenMediaPage::browseSubtitle() {
  const QString chosen = host_.runFileDialog({open::subtitleFilterEntry()});
  if (chosen.isEmpty()) return;
  subtitleEdit_->setText(chosen);
  open::rememberOpenFolder(chosen);
}

}  // namespace kv::open_dialogs
