#pragma once
// Codec and filter registration over the GStreamer registry. registerCodecs() at start-up: set the
// load our plugins from the codec folder, set the foreign filter aside (rank NONE), check that
// every codec module's plugin is present (the missing ones are logged, never fatal) and raise
// the ranks of the merit table's filters. Nothing autoplugs while this runs, so the foreign
// filter is set aside after the scan, when the factory it yields to can be checked.
// unregisterCodecs() at exit puts every rank back. Ranks live in this process's registry only;
// nothing is written to the user's registry cache. Runs on the UI thread.

#include "media/CodecTables.h"

#include <QString>
#include <QStringList>

#include <span>

namespace kv::media {

struct ForeignFilter {
  QString factory;   // set aside for the run; empty: none
  QString yieldsTo;  // only while this factory exists; empty: always
};

inline ForeignFilter defaultForeignFilter() {
  return {QLatin1String(kDefaultForeignFilter), QLatin1String(kDefaultForeignYieldsTo)};
}

class CodecRegistry {
 public:
  // `codecFolder`: where our plugins lie (kv::platform::codecFolder() for the player).
  explicit CodecRegistry(QString codecFolder, ForeignFilter foreign = defaultForeignFilter(),
                         std::span<const CodecModule> modules = codecModules(),
                         std::span<const MeritEntry> merits = meritTable());
  ~CodecRegistry() = default;
  CodecRegistry(const CodecRegistry&) = delete;
  CodecRegistry& operator=(const CodecRegistry&) = delete;

  // Start-up and exit. Neither fails; problems are logged. A second registration puts the
  // ranks of the first back before it raises them again.
  void registerCodecs();
  void unregisterCodecs();

  // What the last registerCodecs() found missing: module names whose plugin is absent, and
  // factories of the merit table that do not exist.
  const QStringList& missingModules() const { return missingModules_; }
  const QStringList& missingFilters() const { return missingFilters_; }
  // Whether the foreign filter was set aside at start (and will be restored at exit).
  bool foreignFilterRegistered() const { return foreignRegistered_; }

 private:
  struct SavedRank {
    QString factory;
    unsigned rank;
  };

  QString codecFolder_;
  ForeignFilter foreign_;
  std::span<const CodecModule> modules_;
  std::span<const MeritEntry> merits_;

  bool active_ = false;
  bool foreignRegistered_ = false;
  unsigned foreignRank_ = 0;
  QList<SavedRank> raised_;
  QStringList missingModules_;
  QStringList missingFilters_;
};

// readListFileTypes: the file-type masks of "ListFileType.ini" (user data folder first, then the
// shipped one); an empty list when the file is missing.
void readListFileTypes(QStringList& fileTypes);

}  // namespace kv::media
