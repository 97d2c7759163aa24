#pragma once
// Page E of the dialog host: the subtitle font. A use-the-system-font box, the font list (only
// while the box is clear) and the colour list, preset to what the subtitle text shows now. OK
// stores the colour, the font (the system's general font when the box is set) and the box, and
// the text takes them at once.

#include "media/widgets/DialogHost.h"
#include "media/widgets/DialogPage.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;

namespace kv::subtitles {

class SubtitleEngine;

class SubtitleFontPage : public open_dialogs::DialogPage {
  Q_OBJECT
 public:
  SubtitleFontPage(open_dialogs::DialogHost& host, SubtitleEngine& engine);

  void aboutToShow(QDialog& host) override;
  bool accept() override;
  QLineEdit* requiredField() const override { return nullptr; }

 private:
  // The colour list's entry of a colour (0x00BBGGRR); a colour outside the list gets an entry
  // of its own, so what the text shows is what the list shows.
  int colorEntry(unsigned color);

  SubtitleEngine& engine_;
  QCheckBox* systemFont_;
  QFontComboBox* fonts_;
  QComboBox* colors_;
};

}  // namespace kv::subtitles
