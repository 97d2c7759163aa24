#pragma once
// The search of a folder tree for media files: every file under the root whose name matches one
// of the masks ("*.avi", without regard to case; no masks: every file) and whose size is at least
// the minimum, sorted by path under each root. It serves adding a folder to a playlist and the
// media search.
//
// Symbolic links are followed, each folder is walked once (a link back up the tree does not
// loop), folders that cannot be entered are skipped and listed, and the kernel's own file systems
// (/proc, /sys, ...) are left out. A search can be cancelled from another thread; it then stops
// at the next folder or within a few hundred names. Runs on any thread; Qt Core and POSIX.

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

namespace kv::lists {

struct FolderSearch {
  QStringList roots;  // searched in turn; each one's files sorted
  QStringList masks;
  std::int64_t minimumBytes = 0;
};

struct FolderSearchResult {
  QStringList files;          // sorted under each root, the roots in order
  QStringList unreadFolders;  // folders that could not be entered (the first hundred)
  int unreadFolderCount = 0;
  int linkLoops = 0;         // folder links into a folder walked already, not followed
  int undecodableNames = 0;  // matching names that are not text in the system's encoding
  bool cancelled = false;
};

// Called with each file found, on the searching thread.
using FoundFile = std::function<void(const QString& path)>;

FolderSearchResult searchFolder(const FolderSearch& search,
                                const std::atomic<bool>* cancel = nullptr,
                                const FoundFile& found = {});

// What a search left out, in a sentence or two for the user; empty when nothing was.
QString leftOutNote(const FolderSearchResult& result);

// Whether a file name matches one of the masks (the rule searchFolder uses).
bool matchesMasks(const QString& fileName, const QStringList& masks);

}  // namespace kv::lists
