/*
 * Gives typed reads and writes over an INI file that each TypedStore loads lazily through data()
 * into a StoreData and keeps in memory. A read takes the key's first "Simple" entry, requires its
 * type to be the one asked for, joins chunks 0, 1, ... and converts the text, sending conversion
 * failures to one error handler shared by every store. A write that would store the same text
 * returns early; otherwise the key's entries of that type are replaced and the data is marked
 * dirty. close() writes the file only when dirty and always drops the memory copy, so the next
 * call loads from disk again.
 */
#include "settings/TypedStore.h"

#include "platform/Folders.h"
#include "platform/LocalBytes.h"
#include "settings/Logging.h"
#include "settings/StoreData.h"
#include "settings/StoreFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

namespace kv::settings {

namespace {

// Kept in a function-local static, so one handler serves every store, and setErrorHandler()
// replaces it for all of them.
TypedStore::ErrorHandler& errorHandler() {
  static TypedStore::ErrorHandler handler = [](const QString& message) {
    qCWarning(lcSettings).noquote() << message;
  };
  return handler;
}

// Example: "'abc' is not a valid integer value (key Output)".
void reportConversionError(const QString& text, const char* what, const QString& key) {
  errorHandler()(
      QStringLiteral("'%1' is not a valid %2 value (key %3)").arg(text, QLatin1String(what), key));
}

}  // namespace

// Only the file name is kept: a path "x/y/a.ini" becomes "a.ini" inside the config folder. Nothing
// is read until the first access.
TypedStore::TypedStore(const QString& path)
    : path_(platform::joinPath(platform::configFolder(), QFileInfo(path).fileName())) {}

TypedStore::~TypedStore() = default;

QString TypedStore::filePath() const { return path_; }

void TypedStore::setErrorHandler(ErrorHandler handler) { errorHandler() = std::move(handler); }

// On the first call it creates the folder and parses the file; a missing or unreadable file gives
// an empty store, not an error. Later calls reuse the copy until close() resets it.
StoreData& TypedStore::data() {
  if (!data_) {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QFile file(path_);
    data_ = std::make_unique<StoreData>(
        file.open(QIODevice::ReadOnly) ? StoreData::parse(file.readAll()) : StoreData{});
  }
  return *data_;
}

namespace {

// The stored text of a key when it is stored with `type`; nullopt when absent or of another
// type (the first "Simple" entry of the key in file order decides). Each chunk is one lookup.
std::optional<QByteArray> readText(StoreData& data, const QString& section, const QString& key,
                                   ValueType type) {
  // Only the first "Simple" entry decides the type, so a later entry of the requested type is
  // ignored when an entry of another type comes first. Chunks are joined until the first missing
  // number, so chunks 0, 1 and 3 give only 0 and 1. When chunk 0 is missing, the result is empty
  // bytes, not nullopt.
  const StoreSection* s = data.find(section);
  if (!s) return std::nullopt;
  const StoreEntry* first = s->firstSimple(key);
  if (!first) return std::nullopt;
  const QString storedType = first->type;
  if (storedType != format::typeName(type)) return std::nullopt;
  QByteArray text;
  for (int chunk = 0;; ++chunk) {
    const StoreEntry* e = s->findName(format::entryName(key, storedType, chunk));
    if (!e) break;
    text += e->value();
  }
  return text;
}

// The key's value as it would be stored now, when it is stored with `type` alone.
std::optional<QByteArray> soleStoredText(StoreData& data, const QString& section,
                                         const QString& key, ValueType type) {
  // When the key's "Simple" entries have mixed types this gives nullopt, so the caller rewrites
  // the value.
  const StoreSection* s = data.find(section);
  if (!s || !s->simpleEntriesAllOfType(key, format::typeName(type))) return std::nullopt;
  return readText(data, section, key, type);
}

// Creates the section if needed. Only the key's "Simple" entries of this type are removed, and the
// new chunks are appended at the section's end as UTF-8.
void writeText(StoreData& data, const QString& section, const QString& key, ValueType type,
               const QString& text) {
  StoreSection& s = data.obtain(section);
  const QString typeName = format::typeName(type);
  s.remove(key, &typeName);
  const QStringList chunks = format::splitChunks(text);
  for (int i = 0; i < chunks.size(); ++i)
    s.append(format::entryName(key, typeName, i), chunks[i].toUtf8());
  data.dirty = true;
}

// Used only for error messages; bytes that are not UTF-8 stay as escaped bytes in the text shown.
QString shown(const QByteArray& stored) { return platform::fromLocalBytes(stored); }

}  // namespace

// A value stored with another type gives the default without a report; text such as "12abc" is
// reported, then gives the default.
int TypedStore::readInteger(const QString& section, const QString& key, int defaultValue) {
  const auto text = readText(data(), section, key, ValueType::Integer);
  if (!text) return defaultValue;
  if (const auto value = format::parseInteger(QString::fromUtf8(*text))) return *value;
  reportConversionError(shown(*text), "integer", key);
  return defaultValue;
}

// Never reports: any stored text other than exactly "-1" reads as false.
bool TypedStore::readBool(const QString& section, const QString& key, bool defaultValue) {
  const auto text = readText(data(), section, key, ValueType::Identifier);
  return text ? format::parseBool(QString::fromUtf8(*text)) : defaultValue;
}

// The stored text is unescaped as bytes and then decoded, so a byte that is not UTF-8 stays as an
// escaped byte; a bad "%" escape is reported.
QString TypedStore::readString(const QString& section, const QString& key,
                               const QString& defaultValue) {
  const auto text = readText(data(), section, key, ValueType::String);
  if (!text) return defaultValue;
  if (const auto value = format::unescapeBytes(*text)) return platform::fromLocalBytes(*value);
  reportConversionError(shown(*text), "string", key);
  return defaultValue;
}

double TypedStore::readFloat(const QString& section, const QString& key, double defaultValue) {
  const auto text = readText(data(), section, key, ValueType::Float);
  if (!text) return defaultValue;
  if (const auto value = format::parseFloat(QString::fromUtf8(*text))) return *value;
  reportConversionError(shown(*text), "floating point", key);
  return defaultValue;
}

// A write of the value already stored (and stored with that type alone) leaves the entries where
// they are, so a run that writes its settings back unchanged leaves the file's lines alone.
void TypedStore::writeInteger(const QString& section, const QString& key, int value) {
  const QString text = format::formatInteger(value);
  // An absent key gives nullopt, which never equals the text, so it is always written; storing 5
  // over "5" returns and leaves `dirty` unset.
  if (soleStoredText(data(), section, key, ValueType::Integer) == text.toUtf8()) return;
  writeText(data(), section, key, ValueType::Integer, text);
}

void TypedStore::writeBool(const QString& section, const QString& key, bool value) {
  const QString text = format::formatBool(value);
  if (soleStoredText(data(), section, key, ValueType::Identifier) == text.toUtf8()) return;
  writeText(data(), section, key, ValueType::Identifier, text);
}

void TypedStore::writeString(const QString& section, const QString& key, const QString& value) {
  // Compared as bytes, so a path stored raw and the same path escaped count as one value.
  if (const auto stored = soleStoredText(data(), section, key, ValueType::String))
    if (format::unescapeBytes(*stored) == platform::toLocalBytes(value)) return;
  // The value is escaped before it is chunked, so the 900-character limit counts escaped
  // characters.
  writeText(data(), section, key, ValueType::String, format::escape(value));
}

void TypedStore::writeFloat(const QString& section, const QString& key, double value) {
  const QString text = format::formatFloat(value);
  if (soleStoredText(data(), section, key, ValueType::Float) == text.toUtf8()) return;
  writeText(data(), section, key, ValueType::Float, text);
}

// Works for any type and reports nothing; it joins chunks the same way readText() does, without
// unescaping.
std::optional<TypedStore::StoredText> TypedStore::storedText(const QString& section,
                                                             const QString& key) {
  const StoreSection* s = data().find(section);
  const StoreEntry* first = s ? s->firstSimple(key) : nullptr;
  if (!first) return std::nullopt;
  StoredText stored{first->type, {}};
  for (int chunk = 0;; ++chunk) {
    const StoreEntry* e = s->findName(format::entryName(key, first->type, chunk));
    if (!e) break;
    stored.text += e->value();
  }
  return stored;
}

// A missing section changes nothing; an existing section is marked dirty even if the key had no
// entries.
void TypedStore::deleteKey(const QString& section, const QString& key) {
  if (StoreSection* s = data().find(section)) {
    s->remove(key);
    data().dirty = true;
  }
}

QStringList TypedStore::sections() { return data().sectionNames(); }

// An unknown section gives an empty list.
QStringList TypedStore::keys(const QString& section) {
  const StoreSection* s = data().find(section);
  return s ? s->keys() : QStringList{};
}

void TypedStore::eraseSection(const QString& section) { data().erase(section); }

// Returns true without writing when the store was never loaded or nothing changed. Every path
// drops the memory copy, so after a failed write the changes are gone and the next access reads
// the old file.
bool TypedStore::close() {
  if (!data_) return true;
  if (!data_->dirty) {
    data_.reset();
    return true;
  }
  // Written aside and renamed over the old file, so a crash or a full disk never leaves half a
  // settings file behind.
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QSaveFile file(path_);
  // The steps short-circuit; when commit() is not reached, QSaveFile discards its temporary file
  // and the old file stays as it was.
  const bool ok =
      file.open(QIODevice::WriteOnly) && file.write(data_->serialize()) >= 0 && file.commit();
  data_.reset();
  return ok;
}

namespace {
struct Stores {
  std::unique_ptr<TypedStore> main, shortcuts, playlists;
};
// The three slots live in one function-local static and are filled on first request.
Stores& stores() {
  static Stores s;
  return s;
}
// Creates the store for the slot on first use; later calls return the same object until
// closeAllStores() resets the slot.
TypedStore& open(std::unique_ptr<TypedStore>& slot, const char* name) {
  if (!slot) slot = std::make_unique<TypedStore>(QString::fromLatin1(name));
  return *slot;
}
}  // namespace

TypedStore& mainSettings() { return open(stores().main, "KorvaneDVD-cn.ini"); }
TypedStore& shortcutStore() { return open(stores().shortcuts, "ShortCutInf.ini"); }
TypedStore& playlistStore() { return open(stores().playlists, "PlayList.Fpl"); }

// The result of close() is ignored. Each slot is reset, so a later mainSettings() builds a new
// store that reloads its file.
void closeAllStores() {
  for (auto* slot : {&stores().main, &stores().shortcuts, &stores().playlists}) {
    if (*slot) (*slot)->close();
    slot->reset();
  }
}

}  // namespace kv::settings
