#pragma once
// The skin in force: unpacking it into the skin working folder, switching, the preview of the
// options dialog, the automatic change at exit and the clean-up.
//
// The skin working folder holds one unpacked package at a time (a previewed one during a
// preview). Every skinned window loads its skin file from there.

#include "skin/SkinCatalog.h"
#include "skin/ThemeArchive.h"

#include <QString>

#include <functional>
#include <future>
#include <vector>

namespace kv::skin {

// Where the choice of skin is kept ("Appearance"/"SkinName", "SkinNameDB" and
// "StartSet"/"AutoSkinChange" of the main settings file in the player).
class SkinPrefs {
 public:
  virtual ~SkinPrefs() = default;
  virtual QString skinName() = 0;
  virtual void setSkinName(const QString& name) = 0;
  virtual QString skinNameDB() = 0;
  virtual void setSkinNameDB(const QString& name) = 0;
  virtual bool autoSkinChange() = 0;
};

// What a switch does around the unpacking; each step may be left empty.
struct SwitchSteps {
  std::function<bool()> isPlaying;
  std::function<void()> pause;
  std::function<void()> resume;
  std::function<void()> markEffectPanels;  // effect panels refresh their selections later
  std::function<void()> reskinWindows;     // main window, control panel, dialogs, popup
  std::function<void()> refreshControls;   // control states, volume and mute areas
  std::function<void()> tick;              // tick the skin in force in the menus
  std::function<void()> refreshPanels;     // effect panels, placement, aspect buttons
};

class SkinManager {
 public:
  // `workFolder` empty: the private skin working folder of the process.
  explicit SkinManager(SkinPrefs& prefs, QStringList folders = skinFolders(),
                       QString workFolder = {});

  // Rebuilds the skin list (the skin menus follow it). `onUnreadable` hears files that are no
  // package at all.
  void scan(
      const std::function<void(const QString& path, const QString& error)>& onUnreadable = {});
  const std::vector<SkinEntry>& list() const { return list_; }
  QStringList names() const;

  // The stored choice, legacy names resolved.
  QString skinInForce();
  // The skin menus tick the items for which this holds.
  bool isTicked(const QString& caption) { return caption == skinInForce(); }

  // Unpacks a skin's package into the working folder (the first step of a skin change). A skin
  // without a package leaves the folder as it is and reports no error (`unpacked` false).
  struct Outcome {
    bool unpacked = false;
    UnpackResult result;
  };
  Outcome unpack(const QString& name);
  Outcome applySkinInForce() { return unpack(skinInForce()); }
  // The same unpacking on a thread of its own, so the caller can build its windows meanwhile
  // (start-up); the package and the folder are chosen here, on the caller's thread. Errors are
  // not reported through onError: the caller reads the outcome.
  std::future<Outcome> applySkinInForceInBackground();

  // A skin chosen in the skin menus, and the options dialog's OK: stores the caption as the
  // choice; unless it is the skin last applied,
  // runs the switch around unpacking it. Returns true when a switch ran.
  bool switchTo(const QString& caption, const SwitchSteps& steps);

  // Options dialog: shows `name` by unpacking it over the skin in force; returns the path of
  // its preview picture (empty when it has none). Cancel puts the skin in force back.
  QString preview(const QString& name, Outcome* outcome = nullptr);
  void cancelPreview(const QString& chosen);

  // At exit, with "AutoSkinChange" on: the next skin of the list becomes the choice.
  void autoChangeAtExit();
  // At exit: the working folder goes, silently.
  void cleanUp();

  // Empty when there is no working folder: then there is no skin, and nothing is read from
  // anywhere else (an empty folder joined to a name would be a path in the current folder).
  QString workFolder() const;
  QString workFile(const QString& name) const;

  // Hears the error text of a damaged package (the player shows an error box).
  std::function<void(const QString& error)> onError;

 private:
  SkinPrefs& prefs_;
  QStringList folders_;
  QString workFolder_;
  std::vector<SkinEntry> list_;
};

}  // namespace kv::skin
