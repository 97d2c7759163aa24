#pragma once
// Where a feature of the player puts its parts, from its own folder: its commands (the core's
// command registry), its side-panel page, its dialog-host page and its options page. The
// program lists each feature once (src/app/Features.cpp); the windows lay the pages out.

#include "core/PlayerCore.h"
#include "media/open/DialogModes.h"

#include <functional>

class QMenu;
class QWidget;

namespace kv::open_dialogs {
class DialogHost;
class DialogPage;
}  // namespace kv::open_dialogs

namespace kv::core {

class FeatureRegistry {
 public:
  // A page made for its window; the window takes it.
  using PageFactory = std::function<QWidget*(QWidget* parent)>;
  using DialogPageFactory = std::function<open_dialogs::DialogPage*(open_dialogs::DialogHost&)>;

  virtual ~FeatureRegistry() = default;

  virtual PlayerCore& core() = 0;
  input::CommandRegistry& commands() { return core().commands(); }
  // A page of the side panel (0 chapters, 1 bookmarks, 2 captures, 3 video, 4 audio,
  // 5 playlist).
  virtual void addSidePanelPage(int page, PageFactory factory) = 0;
  // The dialog host's page of a mode.
  virtual void addDialogPage(open::DialogMode mode, DialogPageFactory factory) = 0;
  // A page of the options dialog, in the dialog's page order.
  virtual void addOptionsPage(int page, PageFactory factory) = 0;
  // A menu of the windows by objectName ("Subtitle1", "Chapter2"), for a feature that adds
  // items at run time after the menu table's fixed ones; nullptr when none has that name.
  virtual QMenu* menu(const QString& objectName) = 0;
  // The side panel's page in view (0 chapters .. 5 playlist), for commands that act on it.
  virtual int sidePanelPage() const = 0;
  // Shows the dialog host with the page of `mode` until it closes; true when its OK accepted.
  virtual bool showDialogPage(open::DialogMode mode) = 0;
  // Delete and delete all (`Delete1`, `DeleteAll1`) act on the side-panel page in view; each
  // list page gives its pair.
  virtual void addPageDeletes(int page, std::function<void()> deleteSelected,
                              std::function<void()> deleteAll) = 0;
  // Local files and folders dropped on the main window; `onPicture` when on the picture.
  using DropHandler = std::function<void(const QStringList& paths, bool onPicture)>;
  virtual void setDropHandler(DropHandler handler) = 0;
  // The video window (`DSVideoWindowEx1`), for a feature that draws on it.
  virtual QWidget* videoWindow() = 0;
  // The main window's options read again from the settings (the video window menu's checks,
  // the screen saver, the cursor hiding, the tooltips, the subtitle switch), after a feature
  // changed them in the settings.
  virtual void reloadWindowOptions() = 0;
};

// One feature's registration: every part the feature brings, in one call.
using Feature = void (*)(FeatureRegistry& features);

}  // namespace kv::core
