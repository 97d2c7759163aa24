#pragma once
// The frames the user captured while a source plays, kept in memory only ("Capture 1",
// "Capture 2" ...) until they are deleted or playback stops. Labels move with their captures
// and are not renumbered. Qt Core; UI thread.

#include "marks/FrameCapture.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace kv::marks {

struct Capture {
  QString label;
  std::shared_ptr<const CapturedFrame> frame;
};

class Captures : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  const std::vector<Capture>& list() const { return list_; }
  int count() const { return int(list_.size()); }
  int selected() const { return selected_; }  // 0-based; -1: none
  const Capture* selectedCapture() const {
    return selected_ >= 0 && selected_ < count() ? &list_[std::size_t(selected_)] : nullptr;
  }

  // Adds and selects a capture; its label is "Capture " + the new count.
  void add(CapturedFrame frame);
  void select(int index);
  void remove(int index);
  void removeAll();

 signals:
  void changed();

 private:
  std::vector<Capture> list_;
  int selected_ = -1;
};

}  // namespace kv::marks
