#include "app/window/WindowFeatures.h"

#include "app/menus/MenuSet.h"
#include "app/window/SidePanel.h"
#include "app/window/WindowPrompts.h"

namespace kv::app {

void WindowFeatures::addSidePanelPage(int page, PageFactory factory) {
  if (factory) sidePanel_.setPageContent(page, factory(sidePanel_.page(page)));
}

void WindowFeatures::addDialogPage(open::DialogMode mode, DialogPageFactory factory) {
  prompts_.addDialogPage(mode, std::move(factory));
}

void WindowFeatures::addOptionsPage(int page, PageFactory factory) {
  optionsPages_[page] = std::move(factory);
}

int WindowFeatures::sidePanelPage() const { return sidePanel_.currentPage(); }

bool WindowFeatures::showDialogPage(open::DialogMode mode) { return prompts_.showPage(mode); }

QMenu* WindowFeatures::menu(const QString& objectName) {
  return menus_ ? menus_->menu(objectName) : nullptr;
}

}  // namespace kv::app
