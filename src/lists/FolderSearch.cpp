#include "lists/FolderSearch.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace kv::lists {

namespace {

constexpr int kMostListedUnreadFolders = 100;
constexpr int kNamesBetweenCancelChecks = 256;

std::string lowered(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The masks, split into plain "*.ext" masks (a set lookup on the name's extension) and the
// others (fnmatch, case folded).
class MaskSet {
 public:
  explicit MaskSet(const QStringList& masks) {
    for (const QString& mask : masks) {
      const QString trimmed = mask.trimmed();
      if (trimmed.isEmpty()) continue;
      const std::string bytes = QFile::encodeName(trimmed).toStdString();
      const std::string ext = bytes.size() > 2 ? bytes.substr(2) : std::string();
      if (bytes.starts_with("*.") && !ext.empty() &&
          ext.find_first_of("*?[.\\") == std::string::npos)
        extensions_.insert(lowered(ext));
      else
        patterns_.push_back(bytes);
    }
    any_ = extensions_.empty() && patterns_.empty();
  }

  bool matches(const char* name) const {
    if (any_) return true;
    if (!extensions_.empty())
      if (const char* dot = std::strrchr(name, '.');
          dot && dot[1] && extensions_.contains(lowered(dot + 1)))
        return true;
    for (const std::string& pattern : patterns_)
      if (fnmatch(pattern.c_str(), name, FNM_CASEFOLD) == 0) return true;
    return false;
  }

 private:
  std::unordered_set<std::string> extensions_;
  std::vector<std::string> patterns_;
  bool any_ = true;
};

// The kernel's own file systems hold no media and can be endless.
bool isPseudoFileSystem(int folder) {
  struct statfs fs {};
  if (fstatfs(folder, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC: return true;
    default: return false;
  }
}

struct Walk {
  const MaskSet& masks;
  std::int64_t minimumBytes;
  const std::atomic<bool>* cancel;
  const FoundFile& found;
  FolderSearchResult& result;
  std::set<std::pair<dev_t, ino_t>> walked;
  std::vector<std::string> files;

  bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

  void noteUnread(const std::string& folder) {
    if (result.unreadFolderCount++ < kMostListedUnreadFolders)
      result.unreadFolders << QFile::decodeName(folder.c_str());
  }

  // A matching name: its size checked, then kept when its name survives the way to text.
  void takeFile(int folder, const std::string& path, const char* name, const struct stat* known) {
    if (!masks.matches(name)) return;
    if (minimumBytes > 0) {
      struct stat st {};
      if (!known) {
        if (fstatat(folder, name, &st, 0) != 0) return;
        known = &st;
      }
      if (known->st_size < minimumBytes) return;
    }
    const QString text = QFile::decodeName(path.c_str());
    if (QFile::encodeName(text).toStdString() != path) {
      ++result.undecodableNames;
      return;
    }
    files.push_back(path);
    if (found) found(text);
  }

  void run(const std::string& root) {
    std::vector<std::string> pending{root};
    while (!pending.empty()) {
      if (cancelled()) {
        result.cancelled = true;
        return;
      }
      std::string folder = std::move(pending.back());
      pending.pop_back();
      walkOne(folder, pending);
    }
  }

  void walkOne(const std::string& folder, std::vector<std::string>& pending) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return noteUnread(folder);
    struct stat self {};
    if (fstat(fd, &self) != 0 || !walked.insert({self.st_dev, self.st_ino}).second ||
        isPseudoFileSystem(fd)) {
      close(fd);
      return;
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
      close(fd);
      return noteUnread(folder);
    }
    const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
    std::vector<std::string> subfolders;
    int sinceCheck = 0;
    while (const dirent* e = readdir(dir)) {
      if (++sinceCheck == kNamesBetweenCancelChecks) {
        sinceCheck = 0;
        if (cancelled()) break;
      }
      const char* name = e->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      std::string path = prefix + name;
      switch (e->d_type) {
        case DT_DIR: subfolders.push_back(std::move(path)); break;
        case DT_REG: takeFile(fd, path, name, nullptr); break;
        case DT_LNK:
        case DT_UNKNOWN: {
          struct stat st {};
          if (fstatat(fd, name, &st, 0) != 0) break;  // a dangling link
          if (S_ISDIR(st.st_mode)) {
            if (walked.contains({st.st_dev, st.st_ino}))
              ++result.linkLoops;
            else
              subfolders.push_back(std::move(path));
          } else if (S_ISREG(st.st_mode)) {
            takeFile(fd, path, name, &st);
          }
          break;
        }
        default: break;  // devices, pipes, sockets
      }
    }
    closedir(dir);
    // Pushed in reverse so the folders are walked in the order they were read.
    pending.insert(pending.end(), std::make_move_iterator(subfolders.rbegin()),
                   std::make_move_iterator(subfolders.rend()));
  }
};

}  // namespace

QString leftOutNote(const FolderSearchResult& result) {
  QStringList parts;
  if (result.unreadFolderCount == 1)
    parts << QStringLiteral("The folder %1 could not be read.").arg(result.unreadFolders.value(0));
  else if (result.unreadFolderCount > 1)
    parts << QStringLiteral("%1 folders could not be read (the first: %2).")
                 .arg(result.unreadFolderCount)
                 .arg(result.unreadFolders.value(0));
  if (result.linkLoops > 0)
    parts << QStringLiteral("%1 folder link(s) leading back into the tree were not followed.")
                 .arg(result.linkLoops);
  if (result.undecodableNames > 0)
    parts << QStringLiteral("%1 file(s) whose names are not valid text were left out.")
                 .arg(result.undecodableNames);
  if (result.cancelled) parts << QStringLiteral("The search was cancelled.");
  return parts.join(QLatin1Char(' '));
}

bool matchesMasks(const QString& fileName, const QStringList& masks) {
  return MaskSet(masks).matches(QFile::encodeName(fileName).constData());
}

FolderSearchResult searchFolder(const FolderSearch& search, const std::atomic<bool>* cancel,
                                const FoundFile& found) {
  FolderSearchResult result;
  const MaskSet masks(search.masks);
  Walk walk{masks, search.minimumBytes, cancel, found, result, {}, {}};
  for (const QString& root : search.roots) {
    if (root.isEmpty() || result.cancelled) continue;
    const auto from = std::ptrdiff_t(walk.files.size());
    walk.run(QFile::encodeName(root).toStdString());
    std::sort(walk.files.begin() + from, walk.files.end());
  }
  result.files.reserve(qsizetype(walk.files.size()));
  for (const std::string& path : walk.files) result.files << QFile::decodeName(path.c_str());
  return result;
}

}  // namespace kv::lists
