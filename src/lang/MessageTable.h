#pragma once
// The message table: the 21 message texts of lines 258-278 of the loaded pack, copied at
// start-up and after every language change. Other windows show them by entry.

#include "lang/LanguagePack.h"

#include <QString>

#include <array>

namespace kv::lang {

enum class Message : int {
  NoValidDisc = 0,        // no valid disc in the drive
  PicturesSaved = 1,      // all pictures saved
  TimeBeyondLength = 2,   // wrong time, beyond the length of the film
  RegionMismatch = 3,     // the DVD's region code does not match the drive's
  InvalidDiscTypeIn = 4,  // invalid disc type in (a drive name follows)
  MissingLibraries = 5,   // required libraries missing, reinstall
  NoAudioDevice = 6,      // cannot initialise the audio device
  Unused7 = 7,
  NeedsVideoOutput = 8,  // the video output the player needs is missing
  TitleLabel = 9,
  ChapterLabel = 10,
  MediaFilesLabel = 11,
  DvdFilesLabel = 12,
  MusicLabel = 13,
  VideoLabel = 14,
  FileOpenError = 15,
  ChooseFile = 16,
  ClosePreviewTip = 17,  // tooltip of the image preview
  KeyInUse = 18,         // the hot-key conflict warning
  UpgradeServerUnreachable = 19,
  ConnectingToServer = 20,
};

class MessageTable {
 public:
  static constexpr int kCount = lines::Messages.count;

  void fill(const LanguagePack& pack);
  QString text(Message message) const { return text(static_cast<int>(message)); }
  // Empty for an entry outside 0-20.
  QString text(int entry) const;

 private:
  std::array<QString, kCount> texts_;
};

}  // namespace kv::lang
