#pragma once
// Where the About window sits over the main window: centred on it, nudged 10 pixels left and 4
// down. The left edge counts from the main window's client area, the top from its frame.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace kv::app {

constexpr QPoint aboutWindowPosition(const QRect& mainClient, const QRect& mainFrame,
                                     const QSize& own) {
  return {mainClient.left() + mainFrame.width() / 2 - own.width() / 2 - 10,
          mainFrame.top() + mainFrame.height() / 2 - own.height() / 2 + 4};
}

}  // namespace kv::app
