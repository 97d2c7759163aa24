#pragma once
// One page of the dialog host. The feature that owns a page registers it (FeatureRegistry); the
// host shows it for its dialog mode with the buttons the mode has and hands OK to it.

#include <QLineEdit>
#include <QWidget>

class QDialog;

namespace kv::open_dialogs {

class DialogPage : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  // The host is about to show this page: lay it out, size the host if the page wants to.
  virtual void aboutToShow(QDialog& host) { (void)host; }
  // OK on this page; false keeps the dialog open for another try.
  virtual bool accept() { return true; }
  // The field OK waits for in modes whose OK starts disabled until it is filled; the page's
  // first line edit unless a page says otherwise.
  virtual QLineEdit* requiredField() const { return findChild<QLineEdit*>(); }
};

}  // namespace kv::open_dialogs
