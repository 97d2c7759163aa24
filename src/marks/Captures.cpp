#include "marks/Captures.h"

namespace kv::marks {

void Captures::add(CapturedFrame frame) {
  list_.push_back({QStringLiteral("Capture %1").arg(count() + 1),
                   std::make_shared<const CapturedFrame>(std::move(frame))});
  selected_ = count() - 1;
  emit changed();
}

void Captures::select(int index) {
  selected_ = index >= 0 && index < count() ? index : -1;
  emit changed();
}

void Captures::remove(int index) {
  if (index < 0 || index >= count()) return;
  list_.erase(list_.begin() + index);
  if (selected_ >= count()) selected_ = count() - 1;
  emit changed();
}

void Captures::removeAll() {
  if (list_.empty() && selected_ < 0) return;
  list_.clear();
  selected_ = -1;
  emit changed();
}

}  // namespace kv::marks
