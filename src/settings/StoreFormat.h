#pragma once
// Text rules of the typed store, free of any I/O: entry names, value texts, escaping, chunking.

#include "settings/TypedStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv::settings::format {

inline constexpr int kSingleChunkLimit = 900;  // longer values are cut into pieces...
inline constexpr int kChunkLength = 450;       // ...of this many characters

// "Integer", "Identifier", "String", "Float".
QString typeName(ValueType type);

// key@Simple@Type@chunk
QString entryName(const QString& key, const QString& storedTypeName, int chunk);

// The fields of an entry name; missing fields are empty.
struct EntryFields {
  QString key;
  bool simple = false;
  QString type;
};
EntryFields parseEntryName(const QString& name);

// %XX for characters 0..31, '"' and '%'; everything else unchanged. A byte that is not UTF-8
// (held as an escaped byte, platform/LocalBytes.h) is written %XX too, so the file stays UTF-8
// and the value keeps its bytes.
QString escape(const QString& text);
// Inverse of escape(), on the stored bytes: every "%XX" is the byte XX. nullopt when a '%' is not
// followed by two hexadecimal digits.
std::optional<QByteArray> unescapeBytes(QByteArrayView stored);
// unescapeBytes() decoded as the system's text, bytes that are not UTF-8 kept as escaped bytes.
std::optional<QString> unescape(const QString& stored);

// A value text as stored in chunk 0, 1, ... Never splits a surrogate pair.
QStringList splitChunks(const QString& text);

QString formatInteger(int value);
QString formatBool(bool value);
// Up to 15 significant digits, '.' as decimal separator whatever the locale.
QString formatFloat(double value);

std::optional<int> parseInteger(const QString& text);
bool parseBool(const QString& text);  // only "-1" is true
// Accepts '.' and ',' as decimal separator (files written under another locale).
std::optional<double> parseFloat(const QString& text);

}  // namespace kv::settings::format
