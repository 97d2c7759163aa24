#pragma once
// Page D of the dialog host: the media file to open and its subtitle file, each with a browse
// button through the host's file dialog. Laid out on show from the width of its labels.

#include "media/widgets/DialogHost.h"

class QLabel;
class QPushButton;

namespace kv::open_dialogs {

class OpenMediaPage : public DialogPage {
  Q_OBJECT
 public:
  explicit OpenMediaPage(DialogHost& host);

  QString mediaPath() const;
  QString subtitlePath() const;
  // The browse buttons: the media file (the subtitle beside it comes along), the subtitle file.
  void browseMedia();
  void browseSubtitle();

  void aboutToShow(QDialog& host) override;
  QLineEdit* requiredField() const override { return mediaEdit_; }

 private:
  DialogHost& host_;
  QLabel* mediaLabel_;
  QLabel* subtitleLabel_;
  QLineEdit* mediaEdit_;
  QLineEdit* subtitleEdit_;
  QPushButton* mediaBrowse_;
  QPushButton* subtitleBrowse_;
};

}  // namespace kv::open_dialogs
