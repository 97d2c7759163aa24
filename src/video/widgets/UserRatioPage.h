#pragma once
// Page A of the dialog host: the user's aspect ratio, two proportions of 1.0 .. 20.0 in steps of
// 0.1 (`AspectUserW` 16.0 and `AspectUserH` 9.0 at first). OK stores both.

#include "media/widgets/DialogHost.h"
#include "media/widgets/DialogPage.h"

class QDoubleSpinBox;

namespace kv::video {

class UserRatioPage : public open_dialogs::DialogPage {
  Q_OBJECT
 public:
  explicit UserRatioPage(open_dialogs::DialogHost& host);

  void aboutToShow(QDialog& host) override;
  bool accept() override;
  QLineEdit* requiredField() const override { return nullptr; }

 private:
  QDoubleSpinBox* width_;
  QDoubleSpinBox* height_;
};

}  // namespace kv::video
