#pragma once
// Page B of the dialog host: hours, minutes and seconds to go to. OK takes a time within the
// film's length; a later one keeps the dialog open with a message.

#include "media/widgets/DialogHost.h"

#include <cstdint>

class QSpinBox;

namespace kv::playback {

class GoToTimePage : public open_dialogs::DialogPage {
  Q_OBJECT
 public:
  explicit GoToTimePage(open_dialogs::DialogHost& host);

  // The length of the film the time must lie within.
  void setDuration(std::int64_t seconds) { duration_ = seconds; }
  bool accept() override;
  QLineEdit* requiredField() const override { return nullptr; }

 signals:
  // An information box captioned with the application title.
  void informationShown(const QString& text);
  // OK with a time within the length: the second to go to.
  void timeChosen(std::int64_t second);

 private:
  open_dialogs::DialogHost& host_;
  QSpinBox* hours_ = nullptr;
  QSpinBox* minutes_ = nullptr;
  QSpinBox* seconds_ = nullptr;
  std::int64_t duration_ = 0;
};

}  // namespace kv::playback
