#pragma once
// The drive table: the optical drives in device order, each with its disc type and label. The
// position in the table is the drive index the source menus and play commands use; -1 means no
// drive.

#include "media/DriveAccess.h"
#include "media/SourceKind.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kv::media {

inline constexpr int kMaxDrives = 24;
// Longest caption shown in the source menus before it is cut and "..." appended.
inline constexpr int kMaxCaptionLength = 18;

struct OpticalDrive {
  DriveDevice device;
  QString mountPoint;
  DiscType discType = DiscType::None;
  QString label;
  int audioTracks = 0;
  bool ready = false;

  const QString& name() const { return device.name; }
};

// One playable track of a disc: a Video CD / Super Video CD track file, a Video CD / Super
// Video CD track of a disc image read sector by sector (kvvcdsrc: image = the .cue sheet, track
// 1-based), or an audio CD track read through cdiocddasrc (device = drive node or .cue image,
// track 1-based).
struct DiscTrack {
  QString file;
  QString cddaDevice;
  int cddaTrack = 0;
  QString image;
  int imageTrack = 0;

  bool operator==(const DiscTrack&) const = default;
};

// "sr0: DVD Movie"; longer than 18 characters: the first 18 and "...".
QString driveCaption(const QString& name, const QString& label);

class OpticalDriveTable {
 public:
  // Refills the table from `access`; true when at least one optical drive exists.
  bool scan(DriveAccess& access);

  const QList<OpticalDrive>& drives() const { return drives_; }
  int count() const { return int(drives_.size()); }
  bool isValidIndex(int index) const { return index >= 0 && index < count(); }
  const OpticalDrive* at(int index) const {
    return isValidIndex(index) ? &drives_[index] : nullptr;
  }

  // Index of the drive with this name (compared without case), or -1.
  int indexOfName(const QString& name) const;
  // Index of the drive a command-line argument or path names: its name, its device node or its
  // mount point (a trailing "/" ignored); -1 when none does.
  int indexOfLocation(const QString& text) const;

  // Captions of the source menus, in table order.
  QStringList captions() const;

  // The tracks of the disc in drive `index` played as `kind`: Video CD / Super Video CD track
  // files, or audio CD tracks 1..n. Empty when the index or kind does not fit.
  QList<DiscTrack> trackList(int index, SourceKind kind) const;

 private:
  QList<OpticalDrive> drives_;
};

// Choose play drive, after the caller's source scan. `autoScan` is Player/AutoScanDrives,
// `wantedDrive` Player/Drives (empty or "auto": the first drive holding a known disc).
struct PlayDriveChoice {
  int index = -1;
  // The drive text of the "no valid disc" report: the wanted drive, or in the automatic case
  // the last drive examined ("auto" when there is none).
  QString driveText;
};
PlayDriveChoice chooseDrive(const OpticalDriveTable& table, bool autoScan,
                            const QString& wantedDrive);

}  // namespace kv::media
