#pragma once
// Turning the raw bytes of a subtitle file into text.
//
// Subtitle files come from everywhere: UTF-8 with or without a byte-order mark, UTF-16 with a
// mark (Windows "Unicode" saves), and legacy Chinese files in GB2312/GBK/GB18030. The order
// below picks the first reading that fits:
//   1. a byte-order mark (UTF-8, UTF-16 LE/BE) decides;
//   2. bytes that are valid UTF-8 are UTF-8;
//   3. the user's locale encoding, when it is a legacy one (not UTF-8 or ASCII) and the bytes
//      decode in it without error;
//   4. GB18030 (a superset of GB2312 and GBK); bytes it cannot read become U+FFFD.
// ASCII stays ASCII in every one of these, so timing lines always survive.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kv::subtitles {

// The character set of the user's locale (LC_ALL / LC_CTYPE / LANG), e.g. "UTF-8", "BIG5",
// "ISO-8859-1"; "ANSI_X3.4-1968" for the C locale.
QByteArray localeCodeset();

// Decodes `bytes` as described above; `legacyCodeset` stands for the locale's encoding.
QString decodeSubtitleText(const QByteArray& bytes, const QByteArray& legacyCodeset);

// Decodes `bytes` strictly in `codeset` through iconv; false when the codeset is unknown or the
// bytes are not valid in it.
bool decodeStrict(const QByteArray& bytes, const char* codeset, QString& out);

// Splits text into lines the way text files are read: a line ends at CR LF, LF or a lone CR;
// a final line without a line end counts, a final line end does not start another line.
QStringList splitTextLines(const QString& text);

}  // namespace kv::subtitles
