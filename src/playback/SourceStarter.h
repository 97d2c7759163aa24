#pragma once
// How the transport and the open commands start the source the play-state record names. The
// player core implements it over the media starter and the open commands; tests record it.

namespace kv::playback {

class SourceStarter {
 public:
  virtual ~SourceStarter() = default;
  // Play while stopped: a source is chosen first when none is (a drive with a disc), then
  // started.
  virtual void openAndStartCurrentSource() = 0;
  // Builds and runs the graph of the current source: the record's track, entry, disc or file.
  virtual void startCurrentSource() = 0;
  // Tracks of the disc last started, entries of the playlist.
  virtual int trackCount() const = 0;
  virtual int playlistCount() const = 0;
};

}  // namespace kv::playback
