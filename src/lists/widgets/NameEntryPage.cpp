#include "lists/widgets/NameEntryPage.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>

namespace kv::lists {

namespace {
constexpr int kPageHeight = 114;
}

NameEntryPage::NameEntryPage(open_dialogs::DialogHost& host, Look look,
                             std::function<QString()> offered)
    : look_(look),
      offered_(std::move(offered)),
      label_(new QLabel(this)),
      edit_(new QLineEdit(this)) {
  host.texts().text(label_, look.labelLine);
  edit_->setObjectName(QLatin1String(look.editName));
  auto* row = new QHBoxLayout(this);
  row->addWidget(label_);
  row->addWidget(edit_, 1);
}

void NameEntryPage::aboutToShow(QDialog& host) {
  edit_->setText(offered_ ? offered_() : QString());
  edit_->selectAll();
  edit_->setFocus();
  host.resize(label_->fontMetrics().horizontalAdvance(label_->text()) + look_.extraWidth,
              kPageHeight);
  emit shown();
}

}  // namespace kv::lists
