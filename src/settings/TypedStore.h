#pragma once
// The typed key-value store behind the player's three settings files.
//
// An INI text whose entry names carry the value type:  key@Simple@Type@chunk=value
//   [Audio Effects]
//   Output@Simple@Integer@0=1
//   EQON@Simple@Identifier@0=-1
// Section names match without regard to case, keys exactly. A read finds the first entry of the
// key in file order; when its stored type differs from the requested one the default comes
// back. Strings escape control characters, '"', '%' and bytes that are not UTF-8 as %XX (a
// "%XX" is a byte); values longer than 900 characters are cut into chunks of 450.
//
// The whole file is loaded on first use and written back whole (to a temporary file, then
// renamed over the old one) by close() at a normal exit; nothing reaches the disk before that.
// Lines the run did not change come out as they were read: bytes, comments, line ends.
// Only the user-interface thread uses a store.

#include <QString>

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

namespace kv::settings {

enum class ValueType { Integer, Identifier, String, Float };

class StoreData;

class TypedStore {
 public:
  // Only the file-name part of `path` counts: every typed store lives in the config folder.
  explicit TypedStore(const QString& path);
  ~TypedStore();
  TypedStore(const TypedStore&) = delete;
  TypedStore& operator=(const TypedStore&) = delete;

  // Where the store reads and writes: config folder + file name.
  QString filePath() const;

  int readInteger(const QString& section, const QString& key, int defaultValue);
  bool readBool(const QString& section, const QString& key, bool defaultValue);
  QString readString(const QString& section, const QString& key, const QString& defaultValue);
  double readFloat(const QString& section, const QString& key, double defaultValue);

  void writeInteger(const QString& section, const QString& key, int value);
  void writeBool(const QString& section, const QString& key, bool value);
  void writeString(const QString& section, const QString& key, const QString& value);
  void writeFloat(const QString& section, const QString& key, double value);

  // What a key holds as written, without converting it: the type name of its first "Simple"
  // entry and its text (chunks joined, still escaped); nullopt when the key is absent. For
  // checking a file's entries before they are used, without the reads' error reports.
  struct StoredText {
    QString type;
    QByteArray text;
  };
  std::optional<StoredText> storedText(const QString& section, const QString& key);

  // Removes every entry of the key, whatever its type.
  void deleteKey(const QString& section, const QString& key);

  // Section names in file order, and the keys (field 1 of the entry names, first occurrence)
  // of one section. For lists kept in a store (playlists, hot keys).
  QStringList sections();
  QStringList keys(const QString& section);
  void eraseSection(const QString& section);

  // Writes the whole memory copy to the file if anything changed since it was loaded.
  // Returns false when the file could not be written (the old file is left as it was).
  bool close();

  // A stored number or escape that cannot be converted is reported here (the read then gives
  // its default). The application shows it in an error box; the default handler logs it.
  using ErrorHandler = std::function<void(const QString& message)>;
  static void setErrorHandler(ErrorHandler handler);

 private:
  StoreData& data();
  QString path_;
  std::unique_ptr<StoreData> data_;
};

// The player's three stores, opened on first use and closed by closeAllStores() at exit.
TypedStore& mainSettings();   // "KorvaneDVD-cn.ini"
TypedStore& shortcutStore();  // "ShortCutInf.ini"
TypedStore& playlistStore();  // "PlayList.Fpl"
void closeAllStores();

}  // namespace kv::settings
