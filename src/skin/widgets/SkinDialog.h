#pragma once
// A dialog in a skinned frame ("ChildForm.fsk"): a "Caption" text area shows the window title,
// a "Close" area rejects the dialog, and the content widget fills the "Client" area.

#include "skin/widgets/SkinSurface.h"

#include <QDialog>

namespace kv::skin {

class SkinDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SkinDialog(QWidget* parent = nullptr);

  Result<> loadSkin(const QString& fskPath);
  SkinSurface& surface() { return *surface_; }

  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void placeContent();
  SkinSurface* surface_;
  QWidget* content_ = nullptr;
};

}  // namespace kv::skin
