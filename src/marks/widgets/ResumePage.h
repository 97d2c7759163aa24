#pragma once
// Page C of the dialog host: the resume question. Two radio buttons (from the beginning, from
// the last scene) on the page; the host's check box "Don't ask me this question again" and its
// "Ok" button.

#include "core/UserPrompts.h"
#include "media/widgets/DialogHost.h"
#include "media/widgets/DialogPage.h"

#include <optional>

class QRadioButton;

namespace kv::marks {

class ResumePage : public open_dialogs::DialogPage {
  Q_OBJECT
 public:
  explicit ResumePage(open_dialogs::DialogHost& host);

  void preselect(bool resume);
  bool accept() override;
  // The answer of the last "Ok"; none until then.
  std::optional<core::ResumeChoice> choice() const { return choice_; }
  void forgetChoice() { choice_.reset(); }

 private:
  open_dialogs::DialogHost& host_;
  QRadioButton* beginning_;
  QRadioButton* resume_;
  std::optional<core::ResumeChoice> choice_;
};

}  // namespace kv::marks
