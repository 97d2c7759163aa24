#pragma once
// Find and find next on the playlist page: every node of the tree in display order (each
// playlist, then its existing entries), numbered from 0; a node matches when its text (the
// playlist's name, the entry's file name) contains the keyword without regard to case. The walk
// starts at a position and runs to the last node, without wrapping round. Qt Core.

#include "lists/PlaylistLibrary.h"

#include <optional>

namespace kv::lists {

// A node of the tree: entry 0 is the playlist's own node.
struct TreeNode {
  int playlist = 0;
  int entry = 0;
  bool operator==(const TreeNode&) const = default;
};

struct FoundNode {
  TreeNode node;
  int position = 0;  // in display order; the next search starts after it
};

// The text a node shows.
QString nodeText(const PlaylistLibrary& library, TreeNode node);
// The first node at or after `from` whose text contains `keyword`; none when the keyword is
// empty or nothing from there matches.
std::optional<FoundNode> findNode(const PlaylistLibrary& library, const QString& keyword, int from);
// The display position of a node (find next goes on after a node selected by hand).
int positionOf(const PlaylistLibrary& library, TreeNode node);

}  // namespace kv::lists
