#include "marks/widgets/ResumePage.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::marks {

namespace {
// Language lines of the question, its answers and the check box.
constexpr int kQuestionLines[] = {289, 290};
constexpr int kBeginningLine = 291;
constexpr int kResumeLine = 292;
}  // namespace

ResumePage::ResumePage(open_dialogs::DialogHost& host)
    : host_(host), beginning_(new QRadioButton(this)), resume_(new QRadioButton(this)) {
  auto* column = new QVBoxLayout(this);
  // Two lines of question, then the answers: the language's texts (at once, and again after a
  // language switch).
  for (int line : kQuestionLines) {
    auto* question = host_.texts().text(new QLabel(this), line);
    question->setObjectName(QStringLiteral("ResumeQuestion%1").arg(line));
    column->addWidget(question);
  }
  beginning_->setObjectName(QStringLiteral("ResumeFromBeginning"));
  resume_->setObjectName(QStringLiteral("ResumeFromLastScene"));
  column->addWidget(host_.texts().text(beginning_, kBeginningLine));
  column->addWidget(host_.texts().text(resume_, kResumeLine));
  beginning_->setChecked(true);
}

void ResumePage::preselect(bool resume) {
  (resume ? resume_ : beginning_)->setChecked(true);
  if (auto* dontAsk = host_.findChild<QCheckBox*>(QStringLiteral("spSkinCheckRadioBox3")))
    dontAsk->setChecked(false);
}

bool ResumePage::accept() {
  core::ResumeChoice choice;
  choice.resume = resume_->isChecked();
  const auto* dontAsk = host_.findChild<QCheckBox*>(QStringLiteral("spSkinCheckRadioBox3"));
  choice.dontAskAgain = dontAsk && dontAsk->isChecked();
  choice_ = choice;
  return true;
}

}  // namespace kv::marks
