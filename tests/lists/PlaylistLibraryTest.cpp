// The playlists at run time: entries whose files went are hidden and numbered past, the edits of
// the playlist page on the store's sections, find and find next over the tree's nodes.
#include "lists/PlaylistFind.h"
#include "lists/PlaylistLibrary.h"
#include "settings/TypedStore.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace kv::lists {
namespace {

class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = kv::test::makeTempFolder(QStringLiteral("library"));
    for (const char* name : {"one.avi", "two.mkv", "three.AVI", "four.mp3"})
      ASSERT_TRUE(kv::test::writeFile(file(name), "x"));
  }
  QString file(const char* name) const { return folder_ + QLatin1Char('/') + QLatin1String(name); }
  QString storePath() const { return folder_ + QStringLiteral("/PlayList.Fpl"); }
  // A store holding `lists`, closed so a library reads it as at start-up.
  void writeStore(const std::vector<Playlist>& lists) {
    settings::TypedStore store(storePath());
    savePlaylists(store, lists);
    ASSERT_TRUE(store.close());
  }
  QString folder_;
};

TEST_F(Library, MissingFilesAreHiddenAndNumberedPast) {
  writeStore({{QStringLiteral("Mix"),
               {file("one.avi"), file("gone.avi"), file("two.mkv"),
                QString::fromUtf8("/x/\xc3\xa9.mp4")}}});
  settings::TypedStore store(storePath());
  PlaylistLibrary library;
  library.load(store);
  ASSERT_EQ(library.currentNumber(), 1);
  EXPECT_EQ(library.count(), 2);
  EXPECT_EQ(library.missingCount(1), 2);
  EXPECT_EQ(library.path(1), file("one.avi"));
  EXPECT_EQ(library.path(2), file("two.mkv"));  // the second existing entry, not "gone"
  EXPECT_EQ(library.path(3), QString());

  // Nothing changed: the store keeps every stored entry.
  library.save(store);
  EXPECT_EQ(store.readInteger(QStringLiteral("PLAYLIST-1"), QStringLiteral("PLAY_SUM"), 0), 4);
  // Adding rewrites the list from its existing entries, so the missing ones go.
  library.appendToCurrent({file("four.mp3")});
  library.save(store);
  EXPECT_EQ(loadPlaylists(store).front().paths,
            QStringList({file("one.avi"), file("two.mkv"), file("four.mp3")}));
}

TEST_F(Library, EditsOfThePage) {
  writeStore({});
  settings::TypedStore store(storePath());
  PlaylistLibrary library;
  library.load(store);
  EXPECT_EQ(library.currentNumber(), 0);
  EXPECT_EQ(library.count(), 0);

  int changes = 0;
  QObject::connect(&library, &PlaylistLibrary::changed, [&] { ++changes; });
  for (const char* name : {"First", "Second", "Third"}) library.create(QLatin1String(name));
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(library.playlistCount(), 3);
  EXPECT_EQ(library.currentNumber(), 3);

  library.makeCurrent(1);
  library.appendToCurrent({file("one.avi"), file("two.mkv"), file("three.AVI"), file("four.mp3")});
  library.makeCurrent(2);
  library.appendToCurrent({file("four.mp3")});

  // Deleting entry 2 of 4 moves 3 and 4 up.
  library.removeEntry({1, 2});
  EXPECT_EQ(library.shownPaths(1),
            QStringList({file("one.avi"), file("three.AVI"), file("four.mp3")}));
  // Deleting playlist 1 moves 2 and 3 down; the current one follows the count.
  library.removePlaylist(1);
  ASSERT_EQ(library.playlistCount(), 2);
  EXPECT_EQ(library.playlist(1).name, QStringLiteral("Second"));
  EXPECT_EQ(library.currentNumber(), 2);
  library.save(store);
  EXPECT_EQ(store.readInteger(QStringLiteral("LIST"), QStringLiteral("COUNT"), 0), 2);
  EXPECT_EQ(store.readString(QStringLiteral("PLAYLIST-1"), QStringLiteral("PLAYFILE1"), {}),
            file("four.mp3"));
  EXPECT_FALSE(store.sections().contains(QStringLiteral("PLAYLIST-3")));

  library.removeAll();
  EXPECT_EQ(library.playlistCount(), 0);
  EXPECT_EQ(library.count(), 0);
  library.save(store);
  EXPECT_EQ(store.readInteger(QStringLiteral("LIST"), QStringLiteral("COUNT"), -1), 0);
  // Bad numbers from a stale selection change nothing.
  library.removeEntry({4, 1});
  library.removePlaylist(9);
  library.makeCurrent(0);
  EXPECT_EQ(library.playlistCount(), 0);
}

TEST_F(Library, FindWalksTheNodesInDisplayOrder) {
  writeStore({{QStringLiteral("avi night"), {file("one.avi"), file("two.mkv")}},
              {QStringLiteral("Music"), {file("gone.avi"), file("four.mp3"), file("three.AVI")}}});
  settings::TypedStore store(storePath());
  PlaylistLibrary library;
  library.load(store);
  // Nodes: 0 "avi night", 1 one.avi, 2 two.mkv, 3 Music, 4 four.mp3, 5 three.AVI ("gone" hidden).
  struct Case {
    const char* keyword;
    int from;
    std::optional<int> position;
    TreeNode node;
  };
  const Case cases[] = {
      {"AVI", 0, 0, {1, 0}},  // a playlist's name matches too, in any case
      {"avi", 1, 1, {1, 1}},        {"AVI", 2, 5, {2, 2}},  // past the hidden entry
      {"AVI", 6, std::nullopt, {}},  // after the last match: nothing, no wrap-round
      {"MP3", 0, 4, {2, 1}},        {"", 0, std::nullopt, {}}, {"zzz", 0, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " from " + std::to_string(c.from));
    const std::optional<FoundNode> found = findNode(library, QLatin1String(c.keyword), c.from);
    ASSERT_EQ(found.has_value(), c.position.has_value());
    if (!found) continue;
    EXPECT_EQ(found->position, *c.position);
    EXPECT_EQ(found->node, c.node);
    EXPECT_EQ(positionOf(library, found->node), found->position);
  }
}

}  // namespace
}  // namespace kv::lists
