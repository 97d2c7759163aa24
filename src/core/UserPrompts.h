#pragma once
// What the player core must ask the user while a command runs: the windows implement it with
// the dialog host and the file dialog. Everything else the windows learn from PlayerCore's
// signals.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kv::core {

// Page D of the dialog host ("open media file") as the user left it.
struct MediaFileChoice {
  bool accepted = false;
  QString mediaPath;
  QString subtitlePath;
};

// The resume question (dialog host page C) as the user left it with "Ok".
struct ResumeChoice {
  bool resume = false;        // "Resume playback from the last scene"
  bool dontAskAgain = false;  // "Don't ask me this question again"
};

class UserPrompts {
 public:
  virtual ~UserPrompts() = default;
  // The media file and its subtitle file (dialog host page D).
  virtual MediaFileChoice chooseMediaFile() = 0;
  // A file through the file dialog with these filter entries; the chosen full path, empty on
  // Cancel.
  virtual QString chooseFile(const QStringList& filterEntries) = 0;
  // A folder through the folder browser, starting at `startFolder`; empty on Cancel.
  virtual QString chooseFolder(const QString& startFolder) {
    (void)startFolder;
    return {};
  }
  // A second within `duration` to go to (dialog host page B); none on Cancel.
  virtual std::optional<std::int64_t> chooseTime(std::int64_t duration) = 0;
  // Whether to resume an interrupted DVD title (dialog host page C), with the resume answer
  // preselected or not; none when the question was closed another way than "Ok".
  virtual std::optional<ResumeChoice> askResume(bool resumePreselected) = 0;
};

}  // namespace kv::core
