#include "lang/widgets/PlainDialogs.h"

#include "lang/LanguagePack.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace kv::lang {

void applyPlainDialogFont(QWidget* dialog, const LanguagePack& pack) {
  if (!dialog) return;
  QFont font = dialog->font();
  if (const QString face = pack.fontName(); !face.isEmpty()) font.setFamily(face);
  if (const auto size = pack.fontPointSize(); size && *size > 0) font.setPointSize(*size);
  dialog->setFont(font);
  QPalette palette = dialog->palette();
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, Qt::black);
  dialog->setPalette(palette);
}

}  // namespace kv::lang
