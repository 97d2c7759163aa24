#include "platform/LocalBytes.h"

namespace kv::platform {

namespace {

// The length of the well-formed UTF-8 sequence starting at `at` (RFC 3629: no overlong forms,
// no surrogates, nothing above U+10FFFF), or 0 when the byte there starts none.
qsizetype sequenceLength(const unsigned char* s, qsizetype at, qsizetype size) {
  const unsigned char lead = s[at];
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > size) return 0;
  if (s[at + 1] < low || s[at + 1] > high) return 0;
  for (int i = 2; i < length; ++i)
    if (s[at + i] < 0x80 || s[at + i] > 0xBF) return 0;
  return length;
}

}  // namespace

QString fromLocalBytes(QByteArrayView bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype size = bytes.size();
  QString out;
  qsizetype runStart = 0;  // the valid bytes not decoded yet
  qsizetype at = 0;
  while (at < size) {
    if (s[at] < 0x80) {
      ++at;
      continue;
    }
    const qsizetype length = sequenceLength(s, at, size);
    if (length > 0) {
      at += length;
      continue;
    }
    if (out.isNull()) out.reserve(size);
    out += QString::fromUtf8(bytes.sliced(runStart, at - runStart));
    out += escapedByte(s[at]);
    runStart = ++at;
  }
  if (runStart == 0) return QString::fromUtf8(bytes);
  out += QString::fromUtf8(bytes.sliced(runStart));
  return out;
}

namespace {

// The index of the first escaped byte at or after `from`; a low surrogate that completes a pair
// is a character of its own, never an escape.
qsizetype nextEscape(const QString& text, qsizetype from) {
  for (qsizetype i = from; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    if (isEscapedByte(text[i])) return i;
  }
  return -1;
}

}  // namespace

QByteArray toLocalBytes(const QString& text) {
  qsizetype escape = nextEscape(text, 0);
  if (escape < 0) return text.toUtf8();
  QByteArray out;
  out.reserve(text.size() * 3);
  qsizetype runStart = 0;
  while (escape >= 0) {
    out += QStringView(text).sliced(runStart, escape - runStart).toUtf8();
    out += char(text[escape].unicode() - kByteEscapeBase);
    runStart = escape + 1;
    escape = nextEscape(text, runStart);
  }
  out += QStringView(text).sliced(runStart).toUtf8();
  return out;
}

bool holdsEscapedBytes(const QString& text) { return nextEscape(text, 0) >= 0; }

}  // namespace kv::platform
