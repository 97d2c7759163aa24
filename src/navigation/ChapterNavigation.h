#pragma once
// The chapter list of the current source and the commands that step through it: previous and
// next part (the `GoTo1` items, the control panel, the hot keys, the wheel) and the jump to a
// chosen part (the chapter menus' items, the side panel's tree). DVD parts are played by the
// navigator, tracks and playlist entries by restarting the source at them. Qt Core; UI thread.

#include "navigation/ChapterList.h"
#include "playback/FilterGraph.h"
#include "playback/PlayerState.h"
#include "playback/SourceStarter.h"
#include "playback/Transport.h"

#include <QObject>

namespace kv::navigation {

class ChapterNavigation : public QObject {
  Q_OBJECT
 public:
  ChapterNavigation(playback::PlayerStateMachine& state, playback::FilterGraph& graph,
                    playback::Transport& transport, playback::SourceStarter& sources,
                    QObject* parent = nullptr);

  const ChapterList& list() const { return list_; }

  // A DVD's titles and chapters, asked of the navigator (titles 1, 2, ... up to the first
  // without chapters, at most 99); sets the main title when the disc has one.
  void scanDvd(const QString& rootCaption);
  // The tracks of a disc, or the entries of the playlist.
  void scanTracks(int trackCount, bool video, const QString& rootCaption);
  void scanPlaylist(int entryCount, const QString& rootCaption);
  // Stop: nothing to list.
  void clear();

  // Commands. Previous and next act only while playing.
  void previousPart();
  void nextPart();
  // A part chosen in a menu or the tree: a DVD part as dvdPartArgument(title, chapter), a track
  // or entry by its 0-based index.
  void jumpToPart(int argument);

 signals:
  // The list was built again or cleared.
  void listChanged();

 private:
  const playback::PlayerState& s_;
  playback::PlayerFields& f_;
  playback::FilterGraph& graph_;
  playback::Transport& transport_;
  playback::SourceStarter& sources_;
  ChapterList list_;
};

}  // namespace kv::navigation
