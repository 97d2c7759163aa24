#pragma once
// How the two source menus follow the drive table after a source scan. Each menu holds 8 fixed
// items followed by one item per drive (item 8 + drive index, caption from driveCaption, tag =
// drive index). The first scan adds the drive items; later scans relabel them, and when drives
// came or went (a drive plugged in, a folder-backed drive declared) add or remove items at the
// end so that every item names a drive of the table.

#include <QStringList>

namespace kv::media {

inline constexpr int kFixedSourceMenuItems = 8;

struct SourceMenuUpdate {
  QStringList relabel;  // new captions of the existing items 8, 9, ... (drive index order)
  QStringList append;   // items to add after them, for drive indexes relabel.size(), ...
  int removeFrom = -1;  // remove the items from this index to the end; -1: none
};

// `itemCount`: the items the menu holds now; `captions`: OpticalDriveTable::captions().
SourceMenuUpdate planSourceMenu(int itemCount, const QStringList& captions);

}  // namespace kv::media
