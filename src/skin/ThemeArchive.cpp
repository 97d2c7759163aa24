/*
 * Reads and writes the `.Theme` package layout. `unpackThemeBytes` walks the header and the entry
 * list with a bounds-checked `Cursor` and gives each data block to `readBlock`. `readBlock`
 * inflates or copies every chunk into a `QTemporaryFile` inside the destination folder. The file's
 * picture pixels are then measured, and `placeFile` renames it over its target. The byte total and
 * the pixel total run across all entries, so the limits apply to the whole package. `buildTheme`
 * writes the same layout, and the DOS time helpers convert each entry's stamp in both directions.
 */
#include "skin/ThemeArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace kv::skin {

namespace {

// `readThemeTitle` reads just 4 + this many bytes, which is enough to hold any title it accepts.
constexpr int kMaxTitleLength = 1024;
constexpr int kMaxNameLength = 4096;
constexpr char kBlockMagic[4] = {'E', 'C', '2', '\0'};

// Sequential reader over the package bytes; every read is bounds-checked.
class Cursor {
 public:
  // Holds a reference, so the byte array must outlive the cursor; both callers pass a local or a
  // parameter.
  explicit Cursor(const QByteArray& bytes) : bytes_(bytes) {}
  bool readInt(qint32* value) {
    // Little-endian: the bytes 01 00 00 00 give 1, and FF FF FF FF give -1.
    if (remaining() < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData() + pos_);
    *value = static_cast<qint32>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                 std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
    pos_ += 4;
    return true;
  }
  bool readBytes(qint64 n, QByteArray* out) {
    // A negative `n` is refused before the comparison, so `pos_` only ever advances by amounts
    // that fit.
    if (n < 0 || remaining() < n) return false;
    *out = bytes_.mid(pos_, n);
    pos_ += n;
    return true;
  }
  bool skip(qint64 n) {
    if (n < 0 || remaining() < n) return false;
    pos_ += n;
    return true;
  }
  qint64 remaining() const { return bytes_.size() - pos_; }

 private:
  const QByteArray& bytes_;
  qint64 pos_ = 0;
};

void appendInt(QByteArray& out, qint32 value) {
  const auto u = static_cast<std::uint32_t>(value);
  const char bytes[4] = {char(u & 0xff), char((u >> 8) & 0xff), char((u >> 16) & 0xff),
                         char((u >> 24) & 0xff)};
  out.append(bytes, 4);
}

// Inflates one chunk; false when it is not one complete zlib stream of at most kChunkLimit.
bool inflateChunk(const QByteArray& in, QByteArray* out) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  // The output buffer is exactly `kChunkLimit` bytes. A stream that inflates past it runs out of
  // room, cannot reach `Z_STREAM_END`, and is refused.
  out->resize(kChunkLimit);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = reinterpret_cast<Bytef*>(out->data());
  zs.avail_out = kChunkLimit;
  const int rc = inflate(&zs, Z_FINISH);
  const uLong produced = zs.total_out;
  // The zlib state is released before `rc` is checked, so every path after `inflateInit` frees it.
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) return false;  // damaged, truncated, or larger than the limit
  out->resize(static_cast<qsizetype>(produced));
  return true;
}

enum class BlockStatus { Ok, Truncated, NotEc2, BadChunk, TooLarge };

// Reads one data block; `sink` receives each chunk's output (null: only validate and skip).
BlockStatus readBlock(Cursor& cur, qint64 budget, qint64* produced, QIODevice* sink) {
  QByteArray magic;
  if (!cur.readBytes(4, &magic)) return BlockStatus::Truncated;
  if (std::memcmp(magic.constData(), kBlockMagic, 4) != 0) return BlockStatus::NotEc2;
  QByteArray raw, plain;
  for (;;) {
    qint32 n = 0;
    if (!cur.readInt(&n)) return BlockStatus::Truncated;
    if (n == 0) return BlockStatus::Ok;
    // This check comes before the negation below, so `INT32_MIN` is refused here rather than
    // negated.
    if (n > kChunkLimit || n < -kChunkLimit) return BlockStatus::BadChunk;
    // Negation is done in 64 bits: a stored chunk with n = -100 reads 100 bytes.
    if (!cur.readBytes(n > 0 ? n : -qint64(n), &raw)) return BlockStatus::Truncated;
    const QByteArray* data = &raw;
    if (n > 0) {
      if (!inflateChunk(raw, &plain)) return BlockStatus::BadChunk;
      data = &plain;
    }
    *produced += data->size();
    // Checked before the write, so the chunk that crosses the budget is never written.
    if (*produced > budget) return BlockStatus::TooLarge;
    if (sink && sink->write(*data) != data->size()) return BlockStatus::Truncated;
  }
}

void fail(UnpackResult& r, const char* error, const QString& detail) {
  r.error = QString::fromLatin1(error);
  r.detail = detail;
}

// Moves a finished temporary file over `target`. A link or other non-file at the target is
// removed first so the rename never writes through it; a folder there is refused.
bool placeFile(QTemporaryFile& temp, const QString& target) {
  const QFileInfo info(target);
  // `isSymLink` comes first because `exists` and `isFile` follow links.
  if (info.isSymLink() || (info.exists() && !info.isFile())) {
    // A real folder is refused; a link, even one to a folder, is removed itself.
    if (info.isDir() && !info.isSymLink()) return false;
    if (!QFile::remove(target)) return false;
  }
  temp.close();
  const QByteArray from = QFile::encodeName(temp.fileName());
  const QByteArray to = QFile::encodeName(target);
  // The temporary file lives in the same folder as the target, so the rename stays within one
  // folder.
  if (std::rename(from.constData(), to.constData()) != 0) return false;
  // Auto-removal is turned off only on success; after any failure the temporary file is deleted
  // with its object.
  temp.setAutoRemove(false);
  return true;
}

void setModified(const QString& path, std::uint32_t dosTime) {
  const QDateTime when = fromDosDateTime(dosTime);
  // An impossible stamp, such as month 0, leaves the file's time as it is.
  if (!when.isValid()) return;
  QFile f(path);
  // `ExistingOnly` keeps a target that has vanished from being recreated empty.
  if (f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
    f.setFileTime(when, QFileDevice::FileModificationTime);
}

}  // namespace

std::uint32_t toDosDateTime(const QDateTime& time) {
  // (1 << 5 | 1) is month 1, day 1, year offset 0, shifted into the high word: 0x00210000.
  if (!time.isValid()) return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00:00
  const QDateTime local = time.toLocalTime();
  const QDate d = local.date();
  const QTime t = local.time();
  int year = d.year();
  if (year < 1980) return (1u << 5 | 1u) << 16;
  // 2107 - 1980 = 127, the largest value of the 7-bit year field; the month and day are kept.
  if (year > 2107) year = 2107;
  const std::uint32_t date =
      std::uint32_t(year - 1980) << 9 | std::uint32_t(d.month()) << 5 | std::uint32_t(d.day());
  const std::uint32_t clock = std::uint32_t(t.hour()) << 11 | std::uint32_t(t.minute()) << 5 |
                              std::uint32_t(t.second() / 2);
  return date << 16 | clock;
}

QDateTime fromDosDateTime(std::uint32_t packed) {
  const std::uint32_t date = packed >> 16;
  const std::uint32_t clock = packed & 0xffff;
  const QDate d(int(date >> 9) + 1980, int(date >> 5 & 0x0f), int(date & 0x1f));
  // The seconds are doubled back, so 31 returns as 30.
  const QTime t(int(clock >> 11), int(clock >> 5 & 0x3f), int(clock & 0x1f) * 2);
  // Day 0, month 13 or hour 24 gives an invalid `QDateTime`.
  if (!d.isValid() || !t.isValid()) return {};
  return QDateTime(d, t);
}

std::optional<QString> safeEntryName(const QByteArray& storedName) {
  // A NUL anywhere refuses the whole name, even one inside an earlier component.
  if (storedName.contains('\0')) return std::nullopt;
  qsizetype cut = -1;
  for (qsizetype i = 0; i < storedName.size(); ++i)
    if (storedName[i] == '/' || storedName[i] == '\\') cut = i;
  const QByteArray last = storedName.mid(cut + 1);
  if (last.isEmpty() || last == "." || last == "..") return std::nullopt;
  const QString name = QString::fromUtf8(last);
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return std::nullopt;
  return name;
}

Result<QByteArray> readThemeTitle(const QString& packagePath) {
  auto failed = [](const char* text) { return failure(QString::fromLatin1(text)); };
  QFile f(packagePath);
  if (!f.open(QIODevice::ReadOnly)) return failed(kErrCannotRead);
  const QByteArray head = f.read(4 + kMaxTitleLength);
  Cursor cur(head);
  qint32 length = 0;
  if (!cur.readInt(&length)) return failed(kErrCannotRead);
  QByteArray title;
  // A bad length, or a title longer than the bytes read, counts as the wrong type; a missing
  // length counts as unreadable.
  if (length < 0 || length > kMaxTitleLength || !cur.readBytes(length, &title))
    return failed(kErrInvalidType);
  return title;
}

UnpackResult unpackTheme(const QString& packagePath, const QString& destFolder,
                         const UnpackLimits& limits) {
  UnpackResult r;
  QFile f(packagePath);
  if (!f.open(QIODevice::ReadOnly)) {
    fail(r, kErrCannotRead, f.errorString());
    return r;
  }
  // Stored chunks never shrink, so a package can hardly be much larger than what it unpacks to.
  if (f.size() > limits.maxTotalBytes + limits.maxTotalBytes / 8 + (1 << 20)) {
    fail(r, kErrCannotRead, QStringLiteral("package file too large"));
    return r;
  }
  // The whole file is read into memory, up to the bound above.
  return unpackThemeBytes(f.readAll(), destFolder, limits);
}

UnpackResult unpackThemeBytes(const QByteArray& package, const QString& destFolder,
                              const UnpackLimits& limits) {
  UnpackResult r;
  if (destFolder.isEmpty() || !QFileInfo(destFolder).isDir()) {
    fail(r, kErrCannotRead, QStringLiteral("no destination folder"));
    return r;
  }
  Cursor cur(package);
  qint32 titleLength = 0, total = 0, reserved = 0;
  if (!cur.readInt(&titleLength)) {
    fail(r, kErrCannotRead, QStringLiteral("no header"));
    return r;
  }
  if (titleLength < 0 || titleLength > kMaxTitleLength || !cur.skip(titleLength)) {
    fail(r, kErrInvalidType, QStringLiteral("bad header"));
    return r;
  }
  // `total` and `reserved` are read only to move past them; the byte limit relies on `produced`
  // instead.
  if (!cur.readInt(&total) || !cur.readInt(&reserved)) {
    fail(r, kErrCannotRead, QStringLiteral("truncated header"));
    return r;
  }

  qint64 produced = 0;
  qint64 picturesPixels = 0;
  // Every entry is counted, including the list and entries with a negative length, so `maxEntries`
  // bounds the loop even for a long run of skipped names.
  for (int entries = 0;; ++entries) {
    if (entries >= limits.maxEntries) {
      fail(r, kErrCannotRead, QStringLiteral("too many entries"));
      return r;
    }
    qint32 nameLength = 0;
    if (!cur.readInt(&nameLength)) {
      fail(r, kErrCannotRead, QStringLiteral("truncated entry list"));
      return r;
    }
    if (nameLength == 0) break;
    // For a negative length no name, time or data is read; the next int read is taken as the next
    // name length.
    if (nameLength < 0) continue;
    QByteArray stored;
    qint32 dosTime = 0;
    if (nameLength > kMaxNameLength || !cur.readBytes(nameLength, &stored) ||
        !cur.readInt(&dosTime)) {
      fail(r, kErrCannotRead, QStringLiteral("truncated entry"));
      return r;
    }
    if (stored.startsWith(kNextDiskPrefix)) {
      fail(r, kErrCannotRead, QStringLiteral("multi-volume package"));
      return r;
    }
    // The list entry and refused entries get no temporary file; their block is still read with a
    // null sink, which moves the cursor past it and counts its bytes.
    const bool isList = stored == kFileListName;
    const std::optional<QString> name = isList ? std::nullopt : safeEntryName(stored);
    if (!isList && !name) r.refused << QString::fromUtf8(stored);

    std::optional<QTemporaryFile> temp;
    if (name) {
      // The file is created inside the destination folder, which is what keeps `placeFile`'s
      // rename within one folder.
      temp.emplace(destFolder + QStringLiteral("/.unpack-XXXXXX"));
      if (!temp->open()) {
        fail(r, kErrCannotRead, QStringLiteral("cannot write into the destination folder"));
        return r;
      }
    }
    const BlockStatus status =
        readBlock(cur, limits.maxTotalBytes, &produced, temp ? &*temp : nullptr);
    switch (status) {
      case BlockStatus::Ok: break;
      case BlockStatus::NotEc2:
        fail(r, kErrInvalidType, QStringLiteral("data block without EC2 mark"));
        return r;
      case BlockStatus::BadChunk:
        fail(r, kErrCompression, QStringLiteral("damaged chunk in ") + QString::fromUtf8(stored));
        return r;
      case BlockStatus::TooLarge:
        fail(r, kErrCannotRead, QStringLiteral("package unpacks to more than the limit"));
        return r;
      case BlockStatus::Truncated:
        fail(r, kErrCannotRead, QStringLiteral("truncated data of ") + QString::fromUtf8(stored));
        return r;
    }
    // Entries without a temporary file (the list and refused names) stop here.
    if (!temp) continue;
    // Flushed so that the reading below sees every written byte; a failed flush is reported as a
    // write error.
    if (!temp->flush()) {
      fail(r, kErrCannotRead, QStringLiteral("cannot write ") + *name);
      return r;
    }
    if (limits.maxPicturePixels > 0) {
      // Rewound because `picturePixels` expects the device at its start.
      temp->seek(0);
      // Data that is no picture gives 0 and adds nothing to the sum.
      const qint64 pixels = picturePixels(*temp);
      if (pixels < 0) {
        fail(r, kErrCannotRead, QStringLiteral("picture %1 states no size").arg(*name));
        return r;
      }
      picturesPixels += pixels;
      // Running sum: with a budget of 24,000,000, two 4000×3000 pictures reach exactly 24M and
      // pass, and a third fails.
      if (picturesPixels > limits.maxPicturePixels) {
        fail(r, kErrCannotRead,
             QStringLiteral("pictures decode to more than %1 pixels (at %2)")
                 .arg(limits.maxPicturePixels)
                 .arg(*name));
        return r;
      }
    }
    // The target is built only from the sanitized last component, directly inside `destFolder`.
    const QString target = destFolder + QLatin1Char('/') + *name;
    if (!placeFile(*temp, target)) {
      fail(r, kErrCannotRead, QStringLiteral("cannot write ") + *name);
      return r;
    }
    // The signed stamp is reinterpreted as unsigned, and a failure to set the time is ignored.
    setModified(target, static_cast<std::uint32_t>(dosTime));
    r.written << *name;
  }
  // Reached only through a zero name length; every other way out of the loop returns an error.
  return r;
}

QByteArray buildTheme(const QByteArray& title, const std::vector<ThemeFile>& files) {
  qint64 total = 0;
  QByteArray list;
  for (const ThemeFile& f : files) {
    total += f.data.size();
    // One CRLF-terminated line per file, with the stored name as given.
    list += f.storedName + "\r\n";
  }
  QByteArray out;
  appendInt(out, static_cast<qint32>(title.size()));
  out += title;
  // Clamped because the field is a signed 32-bit int.
  appendInt(out, static_cast<qint32>(qMin<qint64>(total, INT32_MAX)));
  appendInt(out, 0);

  auto appendEntry = [&out](const QByteArray& name, const QByteArray& data, std::uint32_t when) {
    appendInt(out, static_cast<qint32>(name.size()));
    out += name;
    appendInt(out, static_cast<qint32>(when));
    out.append(kBlockMagic, 4);
    // Slices of `kChunkLimit` bytes, so each one inflates within the reader's buffer; empty data
    // writes only the mark and the terminator.
    for (qsizetype at = 0; at < data.size(); at += kChunkLimit) {
      const QByteArray slice = data.mid(at, kChunkLimit);
      uLongf packedSize = compressBound(static_cast<uLong>(slice.size()));
      QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
      const bool shrank = compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                                    reinterpret_cast<const Bytef*>(slice.constData()),
                                    static_cast<uLong>(slice.size()), Z_BEST_COMPRESSION) == Z_OK &&
                          packedSize < static_cast<uLongf>(slice.size());
      if (shrank) {
        appendInt(out, static_cast<qint32>(packedSize));
        out.append(packed.constData(), static_cast<qsizetype>(packedSize));
      } else {
        appendInt(out, -static_cast<qint32>(slice.size()));
        out += slice;
      }
    }
    appendInt(out, 0);
  };
  // The list comes first and carries the DOS epoch, since an invalid `QDateTime` converts to it.
  appendEntry(kFileListName, list, toDosDateTime({}));
  for (const ThemeFile& f : files) appendEntry(f.storedName, f.data, toDosDateTime(f.modified));
  // A zero name length ends the entry list, as the reader expects.
  appendInt(out, 0);
  return out;
}

Result<> writeTheme(const QString& packagePath, const QByteArray& title,
                    const std::vector<ThemeFile>& files) {
  QFile f(packagePath);
  // The package is built fully in memory before the single write below.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return failure(f.errorString());
  const QByteArray bytes = buildTheme(title, files);
  if (f.write(bytes) != bytes.size()) return failure(f.errorString());
  return success();
}

}  // namespace kv::skin
