#include "lists/PlaylistFind.h"

#include <QFileInfo>

namespace kv::lists {

QString nodeText(const PlaylistLibrary& library, TreeNode node) {
  if (node.entry == 0) return library.playlist(node.playlist).name;
  return QFileInfo(library.shownPath(node.playlist, node.entry)).fileName();
}

std::optional<FoundNode> findNode(const PlaylistLibrary& library, const QString& keyword,
                                  int from) {
  if (keyword.isEmpty()) return std::nullopt;
  int position = 0;
  for (int n = 1; n <= library.playlistCount(); ++n) {
    const int entries = library.shownCount(n);
    // A whole playlist before the start is stepped over at once.
    if (position + 1 + entries <= from) {
      position += 1 + entries;
      continue;
    }
    for (int e = 0; e <= entries; ++e, ++position) {
      if (position < from) continue;
      const TreeNode node{n, e};
      if (nodeText(library, node).contains(keyword, Qt::CaseInsensitive))
        return FoundNode{node, position};
    }
  }
  return std::nullopt;
}

int positionOf(const PlaylistLibrary& library, TreeNode node) {
  int position = 0;
  for (int n = 1; n < node.playlist && n <= library.playlistCount(); ++n)
    position += 1 + library.shownCount(n);
  return position + node.entry;
}

}  // namespace kv::lists
