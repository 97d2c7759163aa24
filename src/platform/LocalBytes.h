#pragma once
// Text the system hands over as bytes (file names, command-line arguments, stored paths), kept
// whole in a QString.
//
// Linux file names are bytes; most are UTF-8, but a name made under another locale or copied
// from an old disc may not be. Qt 6 decodes such a name with U+FFFD in place of the bytes (and
// hides it from directory listings), so the file could never be opened again. Here valid UTF-8
// decodes as usual and every byte outside it becomes the lone low surrogate U+DC80..U+DCFF
// ("surrogate escape"); encoding turns those back into the very bytes. Text that was valid UTF-8
// comes out exactly as QString::fromUtf8 gives it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kv::platform {

QString fromLocalBytes(QByteArrayView bytes);
QByteArray toLocalBytes(const QString& text);

// The escape character of a byte that is not valid UTF-8, and the way back.
inline constexpr char16_t kByteEscapeBase = 0xDC00;
inline bool isEscapedByte(QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; }
inline QChar escapedByte(unsigned char byte) { return QChar(char16_t(kByteEscapeBase + byte)); }

// True when the text holds a byte that is not valid UTF-8 (Qt's own file functions would lose it).
bool holdsEscapedBytes(const QString& text);

}  // namespace kv::platform
