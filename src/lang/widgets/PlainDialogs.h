#pragma once
// Texts and fonts of the plain (unskinned) dialogs: options, password and upgrade dialogs take
// their window font from lines 0 and 1 of the loaded pack and draw their text in black; skinned
// windows take their fonts from the skin. Also the padding some captions get when copied.

#include <QString>

class QWidget;

namespace kv::lang {

class LanguagePack;

// Sets the window font (face of line 0, size of line 1) and black text on `dialog`. A size line
// that is not a whole number keeps the dialog's current size.
void applyPlainDialogFont(QWidget* dialog, const LanguagePack& pack);

// Group-box captions of the options dialog: one space each side.
inline QString groupBoxCaption(const QString& line) {
  return QLatin1Char(' ') + line + QLatin1Char(' ');
}
// The subtitle alignment commands SubArrange_1 to SubArrange_3: three spaces each side.
inline QString alignmentCommandCaption(const QString& line) {
  return QStringLiteral("   ") + line + QStringLiteral("   ");
}
// The capture-list and settings list commands: three trailing spaces.
inline QString listCommandCaption(const QString& line) { return line + QStringLiteral("   "); }

}  // namespace kv::lang
