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

void WindowFeatures::addPageDeletes(int page, std::function<void()> deleteSelected,
                                    std::function<void()> deleteAll) {
  if (deletes_.empty()) {
    const auto onPageInView = [this](auto member) {
      return [this, member](int) {
        const auto found = deletes_.find(sidePanel_.currentPage());
        if (found != deletes_.end() && found->second.*member) (found->second.*member)();
      };
    };
    core_.commands().add(QStringLiteral("delete-selected"), {QStringLiteral("Delete1")},
                         onPageInView(&PageDeletes::selected));
    core_.commands().add(QStringLiteral("delete-all"), {QStringLiteral("DeleteAll1")},
                         onPageInView(&PageDeletes::all));
  }
  deletes_[page] = {std::move(deleteSelected), std::move(deleteAll)};
}

QMenu* WindowFeatures::menu(const QString& objectName) {
  return menus_ ? menus_->menu(objectName) : nullptr;
}

}  // namespace kv::app
