/*
 * Implements the typed store's text rules as pure functions with no shared state. It maps each
 * ValueType to its name, builds and splits "key@Simple@Type@chunk" names, and turns values into
 * escaped text and back. escape() writes each flagged character as "%XX" of its low byte, and
 * unescapeBytes() turns every "%XX" back into that one byte. Long values are cut into chunks, and
 * numbers and booleans are formatted and parsed the same way whatever the locale.
 */
#include "settings/StoreFormat.h"

#include "platform/LocalBytes.h"

#include <array>
#include <cmath>

namespace kv::settings::format {

namespace {
// Indexed by the ValueType's underlying value, so the order must stay Integer, Identifier, String,
// Float, as the enum declares it.
constexpr std::array<const char*, 4> kTypeNames = {"Integer", "Identifier", "String", "Float"};
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Accepts either letter case; any other character, including a missing one, gives -1, which makes
// unescapeBytes() reject the value.
int hexValue(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

bool needsEscape(QChar c) {
  const char16_t u = c.unicode();
  return u < 32 || u == '"' || u == '%' || platform::isEscapedByte(c);
}
}  // namespace

// There is no bounds check: `type` must be one of the four enumerators.
QString typeName(ValueType type) {
  return QString::fromLatin1(kTypeNames[static_cast<std::size_t>(type)]);
}

// Example: ("Volume", "Integer", 2) gives "Volume@Simple@Integer@2".
QString entryName(const QString& key, const QString& storedTypeName, int chunk) {
  return key + QStringLiteral("@Simple@") + storedTypeName + QLatin1Char('@') +
         QString::number(chunk);
}

// Example: "Output@Simple@Integer@0" gives key "Output", simple true and type "Integer"; the chunk
// field is never read. "Name" gives only the key, and "a@Simple" gives simple true with an empty
// type. "Simple" must match in case.
EntryFields parseEntryName(const QString& name) {
  EntryFields fields;
  const qsizetype first = name.indexOf(QLatin1Char('@'));
  if (first < 0) {
    fields.key = name;
    return fields;
  }
  fields.key = name.left(first);
  const qsizetype second = name.indexOf(QLatin1Char('@'), first + 1);
  const QStringView field2 = QStringView(name).mid(first + 1, second < 0 ? -1 : second - first - 1);
  fields.simple = field2 == QLatin1String("Simple");
  if (second >= 0) {
    const qsizetype third = name.indexOf(QLatin1Char('@'), second + 1);
    fields.type = name.mid(second + 1, third < 0 ? -1 : third - second - 1);
  }
  return fields;
}

// The counting pass lets text with nothing to escape come back without a copy and sizes the
// buffer, since each escape adds two characters. Example: "50%" becomes "50%25".
QString escape(const QString& text) {
  qsizetype special = 0;
  for (QChar c : text) special += needsEscape(c);
  if (special == 0) return text;
  QString out;
  out.reserve(text.size() + special * 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A low surrogate completing a pair is half of a character, not an escaped byte.
    const bool pairHalf = c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate();
    if (needsEscape(c) && !pairHalf) {
      const unsigned byte = c.unicode() & 0xFF;
      out += QLatin1Char('%');
      out += QLatin1Char(kHexDigits[byte >> 4]);
      out += QLatin1Char(kHexDigits[byte & 15]);
    } else {
      out += c;
    }
  }
  return out;
}

// Without any '%' the bytes come back as they are. Otherwise everything before the first '%' is
// copied at once, and each "%XX" consumes three bytes. One bad escape, such as a trailing "%4" or
// "%G1", rejects the whole value instead of decoding part of it.
std::optional<QByteArray> unescapeBytes(QByteArrayView stored) {
  const qsizetype firstPercent = stored.indexOf('%');
  if (firstPercent < 0) return stored.toByteArray();
  QByteArray out;
  out.reserve(stored.size());
  out.append(stored.first(firstPercent));
  for (qsizetype i = firstPercent; i < stored.size(); ++i) {
    const char c = stored[i];
    if (c != '%') {
      out += c;
      continue;
    }
    const int high = i + 1 < stored.size() ? hexValue(stored[i + 1]) : -1;
    const int low = i + 2 < stored.size() ? hexValue(stored[i + 2]) : -1;
    if (high < 0 || low < 0) return std::nullopt;
    out += char(high * 16 + low);
    i += 2;
  }
  return out;
}

// Goes from text to local bytes, decodes the escapes on those bytes, then turns the bytes back
// into text; a bad escape gives nullopt.
std::optional<QString> unescape(const QString& stored) {
  const auto bytes = unescapeBytes(platform::toLocalBytes(stored));
  if (!bytes) return std::nullopt;
  return platform::fromLocalBytes(*bytes);
}

// Example: 900 characters stay one chunk, while 901 become 450, 450 and 1. If character 449 is a
// high surrogate, the first chunk holds 449 and the pair starts the next one. The last piece is
// never shortened.
QStringList splitChunks(const QString& text) {
  if (text.size() <= kSingleChunkLimit) return {text};
  QStringList chunks;
  qsizetype pos = 0;
  while (pos < text.size()) {
    qsizetype length = std::min<qsizetype>(kChunkLength, text.size() - pos);
    // A piece ending in the first half of a surrogate pair would be written as two broken
    // characters; end it one character earlier instead.
    if (pos + length < text.size() && text[pos + length - 1].isHighSurrogate()) --length;
    chunks << text.mid(pos, length);
    pos += length;
  }
  return chunks;
}

QString formatInteger(int value) { return QString::number(value); }

// Booleans are stored as "-1" and "0".
QString formatBool(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

// NaN and infinities are stored as "0". With 'g' and 15 digits, 0.1 gives "0.1" and 1e20 gives
// "1e+20".
QString formatFloat(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  return QString::number(value, 'g', 15);
}

// Parsed as 64 bits, then range-checked, so "3000000000" is rejected instead of wrapping;
// surrounding spaces are allowed, so " 42 " gives 42.
std::optional<int> parseInteger(const QString& text) {
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok, 10);
  if (!ok || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// No trimming: "1", "0" and " -1" are all false.
bool parseBool(const QString& text) { return text == QLatin1String("-1"); }

// "1,5" becomes 1.5. "1,000.5" becomes "1.000.5" and is rejected, and so are texts that parse to a
// non-finite value.
std::optional<double> parseFloat(const QString& text) {
  QString normal = text.trimmed();
  normal.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = normal.toDouble(&ok);  // QString::toDouble is locale-independent
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace kv::settings::format
