/*
 * Answers the drive questions for real optical drives on Linux through udev, libblkid,
 * /proc/self/mountinfo and the cdrom ioctls. systemOpticalDrives enumerates the whole block disks
 * udev flags as ID_CDROM and sorts them by name, trailing numbers compared as numbers. Each query
 * opens its own udev context or device descriptor and releases it on return, so calls share no
 * state. Readiness asks the drive first and udev when the drive cannot be opened; labels and audio
 * tracks ask udev first and read the disc only when udev has no answer.
 */
#include "media/LinuxDrives.h"

#include "media/MountInfo.h"

#include <QFile>

#include <blkid/blkid.h>
#include <fcntl.h>
#include <libudev.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace kv::media {

namespace {

// One deleter for each udev object type, so each UdevPtr calls the matching unref.
struct UdevDeleter {
  void operator()(udev* u) const { udev_unref(u); }
  void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
  void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

// A file descriptor that closes itself. O_NONBLOCK lets a drive without a disc open at all.
class DriveFd {
 public:
  // O_CLOEXEC keeps the descriptor out of child processes.
  explicit DriveFd(const QString& node)
      : fd_(::open(QFile::encodeName(node).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~DriveFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  DriveFd(const DriveFd&) = delete;
  DriveFd& operator=(const DriveFd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The udev record of a drive, by its device node.
UdevPtr<udev_device> udevDevice(udev* u, const QString& node) {
  struct stat st {};
  // Only block devices have a udev record by device number; a folder or a missing node gives a
  // null pointer, and so empty properties.
  if (::stat(QFile::encodeName(node).constData(), &st) != 0 || !S_ISBLK(st.st_mode)) return {};
  return UdevPtr<udev_device>(udev_device_new_from_devnum(u, 'b', st.st_rdev));
}

QByteArray udevProperty(const QString& node, const char* name) {
  UdevPtr<udev> u(udev_new());
  if (!u) return {};
  const auto dev = udevDevice(u.get(), node);
  if (!dev) return {};
  // A missing property comes back as a null pointer, which yields an empty array.
  return QByteArray(udev_device_get_property_value(dev.get(), name));
}

QString blkidLabel(const QString& node) {
  blkid_probe probe = blkid_new_probe_from_filename(QFile::encodeName(node).constData());
  if (!probe) return {};
  blkid_probe_enable_superblocks(probe, 1);
  // Only the label is asked of the superblock probe.
  blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL);
  QString label;
  const char* value = nullptr;
  // Only a probe that returns 0 and holds a LABEL gives a label.
  if (blkid_do_safeprobe(probe) == 0 &&
      blkid_probe_lookup_value(probe, "LABEL", &value, nullptr) == 0)
    label = QString::fromUtf8(value);
  // value points into the probe, so it is copied into label before the probe is freed.
  blkid_free_probe(probe);
  return label;
}

int tocAudioTracks(const QString& node) {
  DriveFd fd(node);
  if (!fd.valid()) return 0;
  cdrom_tochdr header{};
  if (::ioctl(fd.get(), CDROMREADTOCHDR, &header) != 0) return 0;
  int audio = 0;
  // The TOC header gives the first and last track numbers, both inclusive, for example 1 and 12.
  for (int t = header.cdth_trk0; t <= header.cdth_trk1; ++t) {
    cdrom_tocentry entry{};
    entry.cdte_track = __u8(t);
    entry.cdte_format = CDROM_MSF;
    // Entries that fail to read are not counted, nor are tracks with the data bit set.
    if (::ioctl(fd.get(), CDROMREADTOCENTRY, &entry) == 0 && !(entry.cdte_ctrl & CDROM_DATA_TRACK))
      ++audio;
  }
  return audio;
}

int trailingNumber(const QString& s, qsizetype& prefixLength) {
  prefixLength = s.size();
  while (prefixLength > 0 && s[prefixLength - 1].isDigit()) --prefixLength;
  return s.mid(prefixLength).toInt();
}

}  // namespace

bool deviceNameLess(const QString& a, const QString& b) {
  qsizetype pa = 0, pb = 0;
  const int na = trailingNumber(a, pa);
  const int nb = trailingNumber(b, pb);
  // Example: "sr2" against "sr10": equal prefixes, then 2 < 10 puts sr2 first, where plain string
  // order would put sr10 first.
  const int prefix = QStringView(a).left(pa).compare(QStringView(b).left(pb));
  if (prefix != 0) return prefix < 0;
  if (na != nb) return na < nb;
  // Same prefix and number ("sr01" and "sr1"): plain order keeps the ordering strict for
  // std::sort.
  return a < b;
}

QList<DriveDevice> systemOpticalDrives() {
  QList<DriveDevice> drives;
  UdevPtr<udev> u(udev_new());
  if (!u) return drives;
  UdevPtr<udev_enumerate> en(udev_enumerate_new(u.get()));
  if (!en) return drives;
  udev_enumerate_add_match_subsystem(en.get(), "block");
  udev_enumerate_add_match_property(en.get(), "ID_CDROM", "1");
  udev_enumerate_scan_devices(en.get());
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(en.get())) {
    UdevPtr<udev_device> dev(
        udev_device_new_from_syspath(u.get(), udev_list_entry_get_name(entry)));
    if (!dev) continue;
    const char* type = udev_device_get_devtype(dev.get());
    const char* node = udev_device_get_devnode(dev.get());
    // Partitions are skipped; a device without a devtype is kept.
    if (!node || (type && qstrcmp(type, "disk") != 0)) continue;
    drives << DriveDevice{QString::fromUtf8(udev_device_get_sysname(dev.get())),
                          QString::fromUtf8(node), false};
  }
  std::sort(drives.begin(), drives.end(), [](const DriveDevice& a, const DriveDevice& b) {
    return deviceNameLess(a.name, b.name);
  });
  return drives;
}

bool systemDriveReady(const DriveDevice& drive) {
  DriveFd fd(drive.deviceNode);
  if (fd.valid()) {
    // A negative status means the ioctl gave no answer, so udev is asked; an open tray or missing
    // disc gives false.
    const int status = ::ioctl(fd.get(), CDROM_DRIVE_STATUS, CDSL_CURRENT);
    if (status >= 0) return status == CDS_DISC_OK;
  }
  // No access to the drive itself: udev's cdrom_id keeps the media state current.
  return udevProperty(drive.deviceNode, "ID_CDROM_MEDIA") == "1";
}

QString systemDriveLabel(const DriveDevice& drive) {
  // ID_FS_LABEL has spaces replaced; the _ENC form keeps them escaped as \x20.
  const QByteArray encoded = udevProperty(drive.deviceNode, "ID_FS_LABEL_ENC");
  if (!encoded.isEmpty()) return decodeHexEscapes(encoded).trimmed();
  // udev probed the disc and found a file system without a label, or an audio CD: probing
  // again would only read sectors an audio CD does not have.
  if (!udevProperty(drive.deviceNode, "ID_FS_TYPE").isEmpty() ||
      udevProperty(drive.deviceNode, "ID_CDROM_MEDIA_TRACK_COUNT_DATA") == "0")
    return {};
  // udev has no answer, so libblkid reads the label from the disc itself.
  return blkidLabel(drive.deviceNode).trimmed();
}

QString systemDriveMountPoint(const DriveDevice& drive) {
  struct stat st {};
  // The node's device number (major, minor) is what the mountinfo entries are matched by.
  if (::stat(QFile::encodeName(drive.deviceNode).constData(), &st) != 0) return {};
  QFile mountinfo(QStringLiteral("/proc/self/mountinfo"));
  if (!mountinfo.open(QIODevice::ReadOnly)) return {};
  // readAll: procfs files report size 0.
  return mountPointOf(parseMountInfo(mountinfo.readAll()), major(st.st_rdev), minor(st.st_rdev));
}

int systemDriveAudioTracks(const DriveDevice& drive) {
  bool ok = false;
  // An absent property converts with ok false, so the TOC is read instead.
  const int count = udevProperty(drive.deviceNode, "ID_CDROM_MEDIA_TRACK_COUNT_AUDIO").toInt(&ok);
  if (ok) return count;
  return tocAudioTracks(drive.deviceNode);
}

bool ejectDrive(const DriveDevice& drive) {
  // A folder-backed drive has no tray, so both tray commands report failure.
  if (drive.folderBacked) return false;
  DriveFd fd(drive.deviceNode);
  // O_NONBLOCK lets the drive open even with no disc, so eject still works.
  return fd.valid() && ::ioctl(fd.get(), CDROMEJECT, 0) == 0;
}

bool closeDriveTray(const DriveDevice& drive) {
  if (drive.folderBacked) return false;
  DriveFd fd(drive.deviceNode);
  return fd.valid() && ::ioctl(fd.get(), CDROMCLOSETRAY, 0) == 0;
}

}  // namespace kv::media
