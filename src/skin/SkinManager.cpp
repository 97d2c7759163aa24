/*
 * Keeps the stored skin choice and the skin working folder in step. `scan` fills `list_`, and
 * `packagePathFor` and `nextSkinName` are given that list along with the package folders.
 * `unpack`, `switchTo`, `preview` and the background apply each find a package for a skin name and
 * unpack it into the working folder with `unpackTheme`. The prefs hold two names: `skinName`, the
 * choice, and `skinNameDB`, the skin last applied; `switchTo` compares them to decide whether to
 * run.
 */
#include "skin/SkinManager.h"

#include "platform/Folders.h"

#include <QFileInfo>

namespace kv::skin {

SkinManager::SkinManager(SkinPrefs& prefs, QStringList folders, QString workFolder)
    : prefs_(prefs), folders_(std::move(folders)), workFolder_(std::move(workFolder)) {}

void SkinManager::scan(
    const std::function<void(const QString& path, const QString& error)>& onUnreadable) {
  // The whole list is replaced, and `onUnreadable` is passed straight to `scanSkinPackages`.
  list_ = scanSkinPackages(folders_, onUnreadable);
}

QStringList SkinManager::names() const {
  QStringList out;
  for (const SkinEntry& e : list_) out << e.name;
  return out;
}

QString SkinManager::skinInForce() { return resolveSkinName(prefs_.skinName()); }

QString SkinManager::workFolder() const {
  // A folder given to the constructor wins; otherwise the platform's folder is used, which may
  // itself be empty.
  return workFolder_.isEmpty() ? kv::platform::skinWorkFolder() : workFolder_;
}

QString SkinManager::workFile(const QString& name) const {
  const QString folder = workFolder();
  return folder.isEmpty() ? QString() : kv::platform::joinPath(folder, name);
}

SkinManager::Outcome SkinManager::unpack(const QString& name) {
  Outcome out;
  const QString package = packagePathFor(name, list_, folders_);
  // With no package, `out` stays `unpacked == false` with an empty error, so `onError` is not
  // called below.
  if (package.isEmpty()) return out;
  const QString folder = workFolder();
  if (folder.isEmpty()) {
    out.result.error = QString::fromLatin1(kErrCannotRead);
    out.result.detail = QStringLiteral("no skin working folder");
  } else {
    out.result = unpackTheme(package, folder);
    out.unpacked = true;
  }
  // Both a missing working folder and a failed `unpackTheme` reach `onError` here.
  if (!out.result.ok() && onError) onError(out.result.error);
  return out;
}

std::future<SkinManager::Outcome> SkinManager::applySkinInForceInBackground() {
  const QString package = packagePathFor(skinInForce(), list_, folders_);
  const QString folder = workFolder();
  // The lambda captures only the two strings by value, not `this`, so the thread reads no member
  // of the manager.
  return std::async(std::launch::async, [package, folder] {
    Outcome out;
    if (package.isEmpty()) return out;
    if (folder.isEmpty()) {
      out.result.error = QString::fromLatin1(kErrCannotRead);
      out.result.detail = QStringLiteral("no skin working folder");
      return out;
    }
    out.result = unpackTheme(package, folder);
    out.unpacked = true;
    return out;
  });
}

bool SkinManager::switchTo(const QString& caption, const SwitchSteps& steps) {
  // The caption is stored before the comparison, so it becomes the choice even when no switch
  // runs.
  prefs_.setSkinName(caption);
  // Both sides resolved: a fresh installation stores "Default" for the skin it shows.
  if (resolveSkinName(caption) == resolveSkinName(prefs_.skinNameDB())) return false;
  auto run = [](const std::function<void()>& step) {
    if (step) step();
  };
  run(steps.markEffectPanels);
  // `isPlaying` is asked once, so `resume` runs only when `pause` ran here.
  const bool wasPlaying = steps.isPlaying && steps.isPlaying();
  if (wasPlaying) run(steps.pause);
  // The switch goes on whatever the unpack outcome is; errors go only through `onError`.
  unpack(skinInForce());
  run(steps.reskinWindows);
  if (wasPlaying) run(steps.resume);
  run(steps.refreshControls);
  // Recorded as applied only after the windows are reskinned; a later `switchTo` with the same
  // caption then returns false.
  prefs_.setSkinNameDB(prefs_.skinName());
  run(steps.tick);
  run(steps.refreshPanels);
  return true;
}

QString SkinManager::preview(const QString& name, Outcome* outcome) {
  Outcome result = unpack(name);
  if (outcome) *outcome = result;
  const QString picture = workFile(QStringLiteral("preview.gif"));
  // Needs all three: a package was unpacked, it unpacked without error, and the picture exists as
  // a file.
  return result.unpacked && result.result.ok() && QFileInfo(picture).isFile() ? picture : QString();
}

void SkinManager::cancelPreview(const QString& chosen) {
  const QString inForce = skinInForce();
  if (resolveSkinName(chosen) != inForce) unpack(inForce);
}

void SkinManager::autoChangeAtExit() {
  if (!prefs_.autoSkinChange()) return;
  // An empty answer leaves both stored names unchanged.
  const QString next = nextSkinName(skinInForce(), list_);
  if (next.isEmpty()) return;
  prefs_.setSkinName(next);
  // Both names are set, so the choice and the record of the applied skin agree.
  prefs_.setSkinNameDB(next);
}

void SkinManager::cleanUp() {
  // Only the process's own folder is removed; a folder passed to the constructor is left alone.
  if (workFolder_.isEmpty()) kv::platform::removeSkinWorkFolder();
}

}  // namespace kv::skin
