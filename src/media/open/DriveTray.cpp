#include "media/open/DriveTray.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::open {

bool moveDriveTray(const media::DriveDevice& drive, bool open) {
  if (drive.folderBacked || drive.deviceNode.isEmpty()) return false;
  const QByteArray node = drive.deviceNode.toLocal8Bit();
  // Non-blocking so an empty drive opens at all; only block devices take the request, so a
  // stray path in the table never receives an ioctl meant for a drive.
  const int fd = ::open(node.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool done = false;
  if (::fstat(fd, &info) == 0 && S_ISBLK(info.st_mode))
    done = ::ioctl(fd, open ? CDROMEJECT : CDROMCLOSETRAY, 0) == 0;
  ::close(fd);
  return done;
}

}  // namespace kv::open
