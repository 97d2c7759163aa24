/*
 * Decodes subtitle bytes into a QString by trying readings in turn: byte-order marks, then UTF-8,
 * then the locale's legacy encoding, then a lenient GB18030 pass. It also splits the resulting
 * text into lines. The iconv helper convert serves both the strict locale attempt and the lenient
 * fallback, while Qt's decoders handle the BOM and UTF-8 cases. localeCodeset supplies the
 * legacyCodeset argument that decodeSubtitleText expects.
 */
#include "subtitles/TextDecoding.h"

#include <QStringDecoder>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <cerrno>

namespace kv::subtitles {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Compares in upper case, so "utf-8" and "utf8" also count.
bool isUtf8Codeset(const QByteArray& codeset) {
  const QByteArray c = codeset.toUpper();
  return c == "UTF-8" || c == "UTF8";
}

// An empty codeset counts as ASCII, so the locale step is skipped when no codeset name is known.
bool isAsciiCodeset(const QByteArray& codeset) {
  const QByteArray c = codeset.toUpper();
  return c.isEmpty() || c == "ANSI_X3.4-1968" || c == "ASCII" || c == "US-ASCII" || c == "POSIX" ||
         c == "C";
}

// Runs iconv from `codeset` to UTF-32 (host order). Invalid or truncated input either fails
// (strict) or becomes one U+FFFD per skipped byte.
bool convert(const QByteArray& bytes, const char* codeset, bool strict, QString& out) {
  // The target is UTF-32LE, so flush assembles each character from four little-endian bytes.
  iconv_t cd = iconv_open("UTF-32LE", codeset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::u32string result;
  result.reserve(static_cast<std::size_t>(bytes.size()));
  char* in = const_cast<char*>(bytes.constData());
  std::size_t inLeft = static_cast<std::size_t>(bytes.size());
  char buffer[4096];
  bool ok = true;
  // Appends every complete 4-byte unit from the start of the buffer up to where iconv stopped
  // writing.
  auto flush = [&](char* end) {
    for (char* p = buffer; p + 4 <= end; p += 4) {
      const auto* b = reinterpret_cast<const unsigned char*>(p);
      result.push_back(char32_t(b[0]) | char32_t(b[1]) << 8 | char32_t(b[2]) << 16 |
                       char32_t(b[3]) << 24);
    }
  };
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    flush(outPtr);
    if (rc != static_cast<std::size_t>(-1)) continue;
    // E2BIG only means the buffer filled. It was already flushed above, so the loop carries on
    // with an empty buffer.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (a sequence cut off at the end of the file).
    if (strict) {
      ok = false;
      break;
    }
    result.push_back(kReplacement);
    // Lenient mode skips exactly one byte and adds one U+FFFD, so two unreadable bytes in a row
    // give two replacement characters.
    ++in;
    --inLeft;
    // Resets the converter's shift state so the byte after the skipped one starts a fresh
    // sequence.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  if (!ok) return false;
  out = QString::fromUcs4(result.data(), static_cast<qsizetype>(result.size()));
  return true;
}

}  // namespace

QByteArray localeCodeset() {
  locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  // When the environment's locale cannot be created, this falls back to the C locale's codeset
  // name, which isAsciiCodeset then treats as ASCII.
  if (loc == static_cast<locale_t>(nullptr)) return QByteArray("ANSI_X3.4-1968");
  QByteArray codeset(nl_langinfo_l(CODESET, loc));
  freelocale(loc);
  return codeset;
}

bool decodeStrict(const QByteArray& bytes, const char* codeset, QString& out) {
  return convert(bytes, codeset, true, out);
}

QString decodeSubtitleText(const QByteArray& bytes, const QByteArray& legacyCodeset) {
  // A UTF-8 mark decides at once and is dropped from the text.
  if (bytes.startsWith("\xEF\xBB\xBF"))
    return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  const bool littleEndian = bytes.startsWith("\xFF\xFE");
  if (littleEndian || bytes.startsWith("\xFE\xFF")) {
    // An odd last byte becomes U+FFFD.
    QStringDecoder utf16(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    return utf16.decode(QByteArrayView(bytes).sliced(2));
  }
  // Stateless so the whole buffer is decoded in one call; hasError then reports any invalid
  // sequence in it.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;

  // The locale step runs only for a legacy codeset, and only a strict, error-free decode is
  // accepted.
  if (!isUtf8Codeset(legacyCodeset) && !isAsciiCodeset(legacyCodeset) &&
      decodeStrict(bytes, legacyCodeset.constData(), text))
    return text;
  if (convert(bytes, "GB18030", false, text)) return text;
  // No GB18030 converter on this system: keep what UTF-8 could read.
  return QString::fromUtf8(bytes);
}

QStringList splitTextLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
    lines.append(text.mid(start, i - start));
    // CR LF counts as one line end: the LF is skipped so it does not produce an empty line.
    if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  // A final line end adds no empty line: "a\nb\n" gives ["a", "b"], while "a\n\nb" gives ["a", "",
  // "b"].
  if (start < n) lines.append(text.mid(start));
  return lines;
}

}  // namespace kv::subtitles
