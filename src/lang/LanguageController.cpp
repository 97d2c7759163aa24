/*
 * Holds the loaded pack and the text procedures of windows, pages and jump captions, and runs them
 * against that pack. applyLanguage loads a pack and applies the main window; switchLanguage then
 * applies every other window in enum order, the pages and the message table. The key LanguageIDDB
 * records the pack last applied, so switching to that same pack does nothing.
 */
#include "lang/LanguageController.h"

#include "lang/Logging.h"
#include "settings/SettingKeys.h"

#include <QDebug>

namespace kv::lang {
namespace {

namespace keys = settings::keys::appearance;

void runHook(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

LanguageController::LanguageController(PackCatalog catalog, settings::TypedStore& store)
    : catalog_(std::move(catalog)), store_(store) {}

void LanguageController::registerWindow(TextWindow window, TextProcedure apply) {
  windows_[static_cast<std::size_t>(window)] = std::move(apply);
  // A window registered after the first load gets the current texts at once; before that it waits
  // for applyLanguage.
  if (loadedId_ >= 0) applyWindow(window);
}

void LanguageController::setJumpCaptionProcedure(JumpCaptionProcedure apply) {
  jumpCaptions_ = std::move(apply);
}

void LanguageController::setSwitchHooks(SwitchHooks hooks) { hooks_ = std::move(hooks); }

void LanguageController::addPageTexts(TextProcedure apply) {
  if (!apply) return;
  if (loadedId_ >= 0) apply(pack_);
  pages_.push_back(std::move(apply));
}

void LanguageController::applyWindow(TextWindow window) {
  const auto& apply = windows_[static_cast<std::size_t>(window)];
  if (apply) apply(pack_);
}

int LanguageController::selectPack() {
  const int wanted = settings::read(keys::LanguageID, store_);
  if (catalog_.contains(wanted)) return wanted;
  // Both keys are reset, so the next switch is compared against 0.
  settings::write(keys::LanguageID, 0, store_);
  settings::write(keys::LanguageIDDB, 0, store_);
  return 0;
}

void LanguageController::applyLanguage() {
  int id = selectPack();
  std::optional<LanguagePack> loaded = catalog_.load(id);
  // A failure of pack 0 itself is not retried; the empty pack below then makes every line read as
  // empty.
  if (!loaded && id != 0) {
    // A pack file that went missing or was damaged since the catalog was built: fall back to
    // the first built-in pack as for an unknown identifier.
    qCWarning(lcLang, "language pack %d (%s) can no longer be read; using pack 0", id,
              qUtf8Printable(catalog_.filePath(id)));
    settings::write(keys::LanguageID, 0, store_);
    settings::write(keys::LanguageIDDB, 0, store_);
    id = 0;
    loaded = catalog_.load(0);
  }
  pack_ = loaded ? std::move(*loaded) : LanguagePack();
  loadedId_ = id;
  applyWindow(TextWindow::MainWindow);
  applyJumpCaptions();
}

void LanguageController::applyJumpCaptions() {
  if (!jumpCaptions_) return;
  jumpCaptions_(buildJumpCommands(readJumpSteps(store_), pack_));
}

void LanguageController::loadMessageTable() { messages_.fill(pack_); }

void LanguageController::startUp() {
  applyLanguage();
  loadMessageTable();
}

void LanguageController::switchLanguage(int tag) {
  settings::write(keys::LanguageID, tag, store_);
  // LanguageID is stored even when unchanged, which the menu tick reads; choosing the pack already
  // applied stops here.
  if (tag == settings::read(keys::LanguageIDDB, store_)) return;

  runHook(hooks_.markEffectPanels);
  applyLanguage();  // main window, with pack loading and jump captions
  for (int w = static_cast<int>(TextWindow::ControlPanel); w < kTextWindowCount; ++w)
    applyWindow(static_cast<TextWindow>(w));
  for (const TextProcedure& page : pages_) page(pack_);
  loadMessageTable();
  // LanguageID is read back because applyLanguage may have reset it to 0.
  settings::write(keys::LanguageIDDB, settings::read(keys::LanguageID, store_), store_);
  runHook(hooks_.tickLanguage);
  runHook(hooks_.refreshEffectPanels);
}

std::vector<LanguageMenuItem> LanguageController::languageMenuItems() const {
  std::vector<LanguageMenuItem> items;
  for (int id = 0; id < catalog_.count(); ++id) items.push_back({catalog_.name(id), id});
  return items;
}

int LanguageController::tickedMenuPosition() const {
  const int current = settings::read(keys::LanguageID, store_);
  const auto items = languageMenuItems();
  // Items are built in identifier order, so the position equals the identifier whenever the
  // catalog holds it.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].tag == current) return static_cast<int>(i);
  return -1;
}

}  // namespace kv::lang
