#pragma once
// The texts a dialog takes from language lines, remembered so that a language switch can apply
// them again (the dialog's text-application procedure).

#include "media/widgets/LineLookup.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPointer>

#include <functional>
#include <vector>

namespace kv::open_dialogs {

class LineTexts {
 public:
  explicit LineTexts(LineLookup lines) : lines_(std::move(lines)) {}

  // Each sets the text now and again at every apply().
  template <typename Widget>
  Widget* text(Widget* widget, int line) {
    add([widget = QPointer<Widget>(widget), line, this] {
      if (widget) widget->setText(lines_(line));
    });
    return widget;
  }
  QWidget* toolTip(QWidget* widget, int line) {
    add([widget = QPointer<QWidget>(widget), line, this] {
      if (widget) widget->setToolTip(lines_(line));
    });
    return widget;
  }

  void apply() const {
    for (const auto& set : setters_) set();
  }
  QString line(int number) const { return lines_(number); }

 private:
  void add(std::function<void()> set) {
    set();
    setters_.push_back(std::move(set));
  }

  LineLookup lines_;
  std::vector<std::function<void()>> setters_;
};

}  // namespace kv::open_dialogs
