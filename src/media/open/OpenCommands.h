#pragma once
// The open commands of the main window: Play with nothing loaded, open media file, open DVD
// folder, select drive, eject and the automatic play after start-up. Their effects go through
// an OpenHost; the short delays (timer entries 3 and 15) let the triggering menu or dialog
// close before graph work starts.

#include "media/open/AutoPlay.h"
#include "media/open/OpenHost.h"

#include <QObject>
#include <QTimer>

namespace kv::open {

inline constexpr int kStartDelayMs = 300;  // timer entry 15
inline constexpr int kTrayDelayMs = 500;   // timer entry 3

class OpenCommands : public QObject {
  Q_OBJECT
 public:
  explicit OpenCommands(OpenHost& host, QObject* parent = nullptr);

  void playCurrentSource();  // the stopped case; other states are the transport's
  void openMediaFile();
  void openDvdFolder();
  void selectDrive(int driveIndex);
  void eject();
  void playAtStart(const QStringList& arguments);

  bool trayOpen() const { return trayOpen_; }
  bool startPending() const { return startTimer_.isActive(); }
  bool trayMovePending() const { return trayTimer_.isActive(); }

  // Timer entries, public so the main window's timer table may drive them too.
  void startChosenSource();  // entry 15
  void moveTray();           // entry 3

 private:
  void closeCurrentSourceIfActive();
  void deriveSourceKindFromDrive();
  void playMediaFile(const QString& path, bool searchSubtitle);
  void playNow();

  OpenHost& host_;
  QTimer startTimer_;
  QTimer trayTimer_;
  bool trayOpen_ = false;
};

// The ".SRT" beside a chosen media file, when the subtitle settings ask for it (Subtitle/
// Autoscan to search, Video/AutoSrt to take it); empty otherwise.
QString subtitleBesideMedia(const QString& mediaPath);

// The subtitle field rule: a path that is not empty, whose extension upper-cased is ".SRT" and
// that names an existing file, with Subtitle/Autoscan set.
bool subtitleFieldUsable(const QString& subtitlePath);

// The folder of a chosen file, as kept in Options/OpenPath.
void rememberOpenFolder(const QString& chosenFile);

}  // namespace kv::open
