#pragma once
// A colour button of the options dialog: shows its colour; its menu offers a grid of plain
// colours and a custom-colour entry that opens the colour dialog. No system colours are
// offered: what is stored is a colour, not a role of the desktop's theme. Colours are kept as
// the settings keep them, 0x00BBGGRR.

#include <QColor>
#include <QToolButton>

class QAction;

namespace kv::options {

class ColourButton : public QToolButton {
  Q_OBJECT
 public:
  explicit ColourButton(QWidget* parent = nullptr);

  unsigned colour() const { return colour_; }
  void setColour(unsigned bgr);
  // The caption of the custom-colour entry.
  void setCustomCaption(const QString& caption);
  QAction* customEntry() const { return custom_; }

 signals:
  void colourChosen(unsigned bgr);

 private:
  void chooseCustom();

  unsigned colour_ = 0;
  QAction* custom_;
};

// 0x00BBGGRR to a QColor and back.
QColor colourOf(unsigned bgr);
unsigned bgrOf(const QColor& colour);

}  // namespace kv::options
