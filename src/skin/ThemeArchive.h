#pragma once
// The ".Theme" skin package: a flat archive of files, each stored as a run of zlib chunks.
//
//   header  int32 title length, title bytes, int32 total unpacked size, int32 reserved
//   entry   int32 name length (0 ends, < 0 is skipped), name bytes, int32 MS-DOS date/time,
//           data block: "EC2\0", then chunks int32 n: n = 0 ends, n > 0 is one zlib stream of
//           n bytes inflating to at most 16384 bytes, n < 0 is -n bytes stored as they are
//
// All integers are 32-bit little-endian and signed. A first entry "FILE:LIST" carries a text
// list of the stored files and is never unpacked; "NEXT:DISK..." would announce another volume,
// which skin packages never have.
//
// Unpacking is the part that meets outside input, so it is strict: only the last component of
// a stored name is used, unusable names are refused, every chunk and the whole package are
// bounded, and nothing is written anywhere but the destination folder.

#include "platform/Result.h"
#include "skin/SkinPictureBudget.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kv::skin {

inline constexpr char kThemeTitle[] = "KorvaneDVD Orlith 9.2";
inline constexpr int kChunkLimit = 16384;
inline constexpr char kFileListName[] = "FILE:LIST";
inline constexpr char kNextDiskPrefix[] = "NEXT:DISK";

// The three errors the unpacker reports, as the user sees them.
inline constexpr char kErrCannotRead[] = "Cannot read archive";
inline constexpr char kErrInvalidType[] = "Invalid archive type";
inline constexpr char kErrCompression[] = "Compression error";

// MS-DOS date and time packed in 32 bits: date in the high word, time in the low word.
// Local time, two-second resolution, years 1980..2107.
std::uint32_t toDosDateTime(const QDateTime& time);
QDateTime fromDosDateTime(std::uint32_t packed);  // invalid for impossible dates

// Limits of one unpack. The defaults suit skin packages.
struct UnpackLimits {
  qint64 maxTotalBytes = 256LL * 1024 * 1024;
  int maxEntries = 4096;
  // What all pictures of the package decode to together, measured from their headers
  // (SkinPictureBudget.h); 0: not measured.
  qint64 maxPicturePixels = kSkinPixelBudget;
};

struct UnpackResult {
  QString error;        // empty on success; one of the three texts above otherwise
  QString detail;       // why, for logs
  QStringList written;  // file names written, in package order
  QStringList refused;  // stored names refused as unsafe (their data is skipped)
  bool ok() const { return error.isEmpty(); }
};

// The file name an entry unpacks to, or nullopt when the stored name must be refused: the last
// component after '/' or '\\', which must not be empty, "." or "..", nor hold a NUL.
std::optional<QString> safeEntryName(const QByteArray& storedName);

// Reads the title from the header of a package file, without unpacking. Fails with the reason
// text when the file cannot be read or has no plausible header.
Result<QByteArray> readThemeTitle(const QString& packagePath);

// Unpacks every entry of a package into `destFolder` (which must exist), flat, overwriting files
// of the same name and setting their modification times. A file is written to a temporary name
// first and renamed over the old one only when complete, so a damaged entry never leaves half a
// file behind. Stops at the first damaged entry, or at the picture that takes the package's
// pictures over the pixel budget ("Cannot read archive"); files written before it stay.
UnpackResult unpackTheme(const QString& packagePath, const QString& destFolder,
                         const UnpackLimits& limits = {});
// The same over bytes already in memory (the fuzzer's entry point).
UnpackResult unpackThemeBytes(const QByteArray& package, const QString& destFolder,
                              const UnpackLimits& limits = {});

// One file to pack.
struct ThemeFile {
  QByteArray storedName;  // usually the plain file name
  QByteArray data;
  QDateTime modified;  // invalid: the DOS epoch
};

// Builds a package: header with `title`, a "FILE:LIST" entry, one entry per file. Chunks that
// do not shrink under zlib are stored.
QByteArray buildTheme(const QByteArray& title, const std::vector<ThemeFile>& files);
// Fails with the file's error text when the package cannot be written.
Result<> writeTheme(const QString& packagePath, const QByteArray& title,
                    const std::vector<ThemeFile>& files);

}  // namespace kv::skin
