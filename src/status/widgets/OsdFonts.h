#pragma once
// The on-screen display's dot-matrix fonts, "KorvaneMatrix" and "KorvaneMatrixSmall", shipped in
// the data folder's fonts/ and made known to this process only (nothing is installed for the
// user's desktop).

#include <QString>
#include <QStringList>

namespace kv::status {

// Registers both OSD fonts with the application font database on the first call; later calls
// return the first call's answer. Returns the families that are now available. A missing or
// damaged file is logged and skipped, never fatal: the label then falls back to Qt's choice.
// Needs the QGuiApplication; before it exists nothing is registered and the list is empty.
QStringList registerOsdFonts();

// One font file: the families it added, empty (and a warning logged) when the file is missing
// or not a font. Not guarded: every call adds the file again.
QStringList registerFontFile(const QString& path);

}  // namespace kv::status
