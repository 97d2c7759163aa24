// The playlist store's sections and the M3U exchange: round trips, relative paths, old and
// damaged texts.
#include "lists/Playlists.h"
#include "settings/TypedStore.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kv::lists {
namespace {

TEST(PlaylistStore, PlaylistsRoundTripThroughTheStoreFile) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("fpl"));
  const QString path = folder + QStringLiteral("/PlayList.Fpl");
  const std::vector<Playlist> lists{
      {QStringLiteral("Evening"), {QStringLiteral("/m/a.mkv"), QStringLiteral("/m/b c.mp4")}},
      {QStringLiteral("空"), {}},
      {QStringLiteral("Third"), {QString::fromUtf8("/m/ü.mp3")}}};
  {
    settings::TypedStore store(path);
    savePlaylists(store, lists);
    ASSERT_TRUE(store.close());
  }
  settings::TypedStore store(path);
  EXPECT_EQ(loadPlaylists(store), lists);
  // The second playlist's third entry is "PLAYFILE3" in "PLAYLIST-2", as other builds read it.
  EXPECT_EQ(store.readString(QStringLiteral("PLAYLIST-1"), QStringLiteral("PLAYFILE2"), {}),
            QStringLiteral("/m/b c.mp4"));
  // Fewer playlists saved later: the old sections go.
  savePlaylists(store, {lists[0]});
  EXPECT_FALSE(store.sections().contains(QStringLiteral("PLAYLIST-3")));
  EXPECT_EQ(loadPlaylists(store).size(), 1u);
}

TEST(PlaylistStore, CountsBeyondWhatIsThereReadWhatIsThere) {
  const QString path = kv::test::makeTempFolder(QStringLiteral("bad")) + QStringLiteral("/p.Fpl");
  settings::TypedStore store(path);
  // Two playlists claimed, the first claiming far more entries than it holds, the second absent.
  store.writeInteger(QStringLiteral("LIST"), QStringLiteral("COUNT"), 2);
  store.writeString(QStringLiteral("PLAYLIST-1"), QStringLiteral("PLAY_NAME"), QStringLiteral("x"));
  store.writeInteger(QStringLiteral("PLAYLIST-1"), QStringLiteral("PLAY_SUM"), 99999999);
  store.writeString(QStringLiteral("PLAYLIST-1"), QStringLiteral("PLAYFILE1"),
                    QStringLiteral("/a"));
  const std::vector<Playlist> lists = loadPlaylists(store);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].paths, QStringList({QStringLiteral("/a")}));
  EXPECT_TRUE(lists[1].name.isEmpty());
}

TEST(M3u, RelativePathsStayRelativeAndOldTextsStillRead) {
  const QString folder = QStringLiteral("/music/lists");
  const QStringList paths{QStringLiteral("/music/lists/one.mp3"),
                          QStringLiteral("/music/lists/sub/two.flac"),
                          QStringLiteral("/elsewhere/three.mkv")};
  const QByteArray text = writeM3u(paths, folder);
  EXPECT_EQ(text, QByteArray("#EXTM3U\none.mp3\nsub/two.flac\n/elsewhere/three.mkv\n"));
  EXPECT_EQ(readM3u(text, folder), paths);
  // Comments, a byte-order mark, Windows line ends and backslashes, file URLs.
  const QByteArray mixed =
      "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:12,Title\r\n..\\up.mp3\r\n\r\nfile:///x/y%20z.ogg\r\n";
  EXPECT_EQ(readM3u(mixed, folder),
            QStringList({QStringLiteral("/music/up.mp3"), QStringLiteral("/x/y z.ogg")}));
  // Not UTF-8: read as Latin-1, nothing lost.
  EXPECT_EQ(readM3u("caf\xE9.mp3\n", folder),
            QStringList({QString::fromUtf8("/music/lists/café.mp3")}));
}

TEST(M3u, FilesRoundTripAndMissingOnesSayWhy) {
  const QString folder = kv::test::makeTempFolder(QStringLiteral("m3u"));
  const QStringList paths{folder + QStringLiteral("/a.mp4"), QStringLiteral("/b/c.mkv")};
  ASSERT_TRUE(exportM3u(folder + QStringLiteral("/l.m3u8"), paths));
  const auto back = importM3u(folder + QStringLiteral("/l.m3u8"));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, paths);
  const auto missing = importM3u(folder + QStringLiteral("/none.m3u"));
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.error().isEmpty());
}

}  // namespace
}  // namespace kv::lists
