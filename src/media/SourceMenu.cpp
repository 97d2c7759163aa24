/*
 * Works out how to change the drive items of a source menu so that they match the current drive
 * captions.
 */
#include "media/SourceMenu.h"

#include <algorithm>

namespace kv::media {

SourceMenuUpdate planSourceMenu(int itemCount, const QStringList& captions) {
  SourceMenuUpdate update;
  // 11 items and 2 captions: 3 drive items, relabel 2, append none, removeFrom 10. 8 items and 2
  // captions: relabel none, append both.
  const int driveItems = std::max(0, itemCount - kFixedSourceMenuItems);
  const int drives = int(captions.size());
  update.relabel = captions.mid(0, std::min(driveItems, drives));
  update.append = captions.mid(update.relabel.size());
  if (driveItems > drives) update.removeFrom = kFixedSourceMenuItems + drives;
  return update;
}

}  // namespace kv::media
