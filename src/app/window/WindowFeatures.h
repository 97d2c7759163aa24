#pragma once
// The windows' side of the feature registry: a feature's side-panel page goes into the side
// panel, its dialog-host page to the dialog host, its options page to the options dialog's list.

#include "core/widgets/FeatureRegistry.h"

#include <map>

namespace kv::app {

class MenuSet;
class SidePanel;
class WindowPrompts;

class WindowFeatures : public core::FeatureRegistry {
 public:
  WindowFeatures(core::PlayerCore& core, SidePanel& sidePanel, WindowPrompts& prompts)
      : core_(core), sidePanel_(sidePanel), prompts_(prompts) {}

  core::PlayerCore& core() override { return core_; }
  void addSidePanelPage(int page, PageFactory factory) override;
  void addDialogPage(open::DialogMode mode, DialogPageFactory factory) override;
  void addOptionsPage(int page, PageFactory factory) override;
  QMenu* menu(const QString& objectName) override;
  int sidePanelPage() const override;
  bool showDialogPage(open::DialogMode mode) override;
  void addPageDeletes(int page, std::function<void()> deleteSelected,
                      std::function<void()> deleteAll) override;
  void setDropHandler(DropHandler handler) override { drop_ = std::move(handler); }
  QWidget* videoWindow() override { return videoWindow_; }
  void setVideoWindow(QWidget* video) { videoWindow_ = video; }
  void reloadWindowOptions() override {
    if (reloadWindowOptions_) reloadWindowOptions_();
  }
  void setWindowOptionsReload(std::function<void()> reload) {
    reloadWindowOptions_ = std::move(reload);
  }
  void setMenus(MenuSet* menus) { menus_ = menus; }

  // What a drop on the main window does; empty when no feature takes drops.
  const DropHandler& dropHandler() const { return drop_; }

  // The options dialog builds these pages, in page order.
  const std::map<int, PageFactory>& optionsPages() const { return optionsPages_; }

 private:
  core::PlayerCore& core_;
  SidePanel& sidePanel_;
  WindowPrompts& prompts_;
  MenuSet* menus_ = nullptr;
  std::map<int, PageFactory> optionsPages_;
  struct PageDeletes {
    std::function<void()> selected;
    std::function<void()> all;
  };
  std::map<int, PageDeletes> deletes_;
  DropHandler drop_;
  QWidget* videoWindow_ = nullptr;
  std::function<void()> reloadWindowOptions_;
};

}  // namespace kv::app
