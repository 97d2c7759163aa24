#pragma once
// The password dialog of the parental page (objectName `TForm10`): a new password typed twice.
// The second field opens once the first holds something; OK once both hold the same text.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::options {

class PasswordDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxLength = 34;
  static constexpr int kExtraWidth = 228;

  explicit PasswordDialog(QWidget* parent = nullptr);

  // Captions from language lines (labels 411 and 415, OK 285, Cancel 286).
  void applyTexts(const std::function<QString(int)>& lines);
  // Shown over the main window (placed as the options dialog is); true on OK.
  bool ask(const QString& title, QWidget* mainWindow);
  // The new password, as the second field holds it.
  QString password() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void follow();

  QLabel* firstLabel_;
  QLabel* secondLabel_;
  QLineEdit* first_;
  QLineEdit* second_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QWidget* mainWindow_ = nullptr;
};

}  // namespace kv::options
