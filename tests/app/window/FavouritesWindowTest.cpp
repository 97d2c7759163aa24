// The favourites in the player's windows: added from the file that plays (capped, oldest out),
// listed in the `Favorites` menu, opened from it, managed on page F, and the start action
// "first favourite".
#include "MediaFixtures.h"
#include "WindowFixture.h"
#include "support/TestEnv.h"

#include "lists/Favourites.h"
#include "media/widgets/DialogHost.h"
#include "settings/LineList.h"
#include "settings/SettingKeys.h"
#include "settings/TypedStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace kv::app {
namespace {

using namespace kv::playback;
using test::waitFor;
namespace keys = kv::settings::keys;

class FavouriteWindows : public test::WindowsFixture {
 protected:
  void SetUp() override {
    qputenv("KORVANEDVD_SINK_SYNC", "0");
    QFile::remove(lists::Favourites::filePath());
    settings::write(keys::favorites::MaxCount, 2);
    folder_ = kv::test::makeTempFolder(QStringLiteral("favourites"));
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"})
      ASSERT_TRUE(QFile::copy(playback::test::mediaFixture(QStringLiteral("long.mp4")),
                              folder_ + QLatin1Char('/') + QLatin1String(name)));
  }
  void TearDown() override {
    settings::write(keys::start_set::AutoPlay, 0);
    test::WindowsFixture::TearDown();
  }
  QString file(const char* name) const { return folder_ + QLatin1Char('/') + QLatin1String(name); }
  QStringList menuCaptions() {
    QStringList captions;
    for (QAction* a : form1->menus().menu(QStringLiteral("Favorites"))->actions())
      if (a->property("kvRunTimeItem").toBool()) captions << a->text();
    return captions;
  }
  bool playing(const QString& path) {
    return waitFor([&] {
      return core->state().playState == PlayState::Playing && core->state().mediaPath == path;
    });
  }
  QString folder_;
};

TEST_F(FavouriteWindows, AddedCappedOpenedAndManaged) {
  start({file("a.mp4")});
  ASSERT_TRUE(playing(file("a.mp4")));
  ASSERT_TRUE(item("Favorites_2")->isEnabled());
  item("Favorites_2")->trigger();
  for (const char* next : {"b.mp4", "c.mp4"}) {
    core->openCommands().openFavourite(file(next));  // as the menu item does
    ASSERT_TRUE(playing(file(next)));
    item("Favorites_2")->trigger();
  }
  // The cap of 2 took the oldest out; the file holds the list.
  EXPECT_EQ(core->favourites().paths(), QStringList({file("b.mp4"), file("c.mp4")}));
  EXPECT_EQ(settings::loadLines(lists::Favourites::filePath()),
            QStringList({file("b.mp4"), file("c.mp4")}));
  EXPECT_EQ(menuCaptions(), QStringList({QStringLiteral("b.mp4"), QStringLiteral("c.mp4")}));

  // The first item opens b.mp4.
  for (QAction* a : form1->menus().menu(QStringLiteral("Favorites"))->actions())
    if (a->property("kvRunTimeItem").toBool()) {
      a->trigger();
      break;
    }
  ASSERT_TRUE(playing(file("b.mp4")));

  // The manager: delete the first row, OK saves.
  QTimer::singleShot(300, form1.get(), [this] {
    auto& host = form1->dialogHost();
    auto* rows = host.findChild<QListWidget*>(QStringLiteral("spSkinListBox1"));
    if (!rows || rows->count() != 2) return host.reject();
    rows->setCurrentRow(0);
    host.findChild<QAction*>(QStringLiteral("FavouriteDelete"))->trigger();
    host.findChild<QPushButton*>(QStringLiteral("spSkinButton1"))->click();
  });
  ASSERT_TRUE(core->commands().run(QStringLiteral("Favorites_3")));
  EXPECT_EQ(core->favourites().paths(), QStringList({file("c.mp4")}));
  EXPECT_EQ(menuCaptions(), QStringList({QStringLiteral("c.mp4")}));
  EXPECT_EQ(settings::loadLines(lists::Favourites::filePath()), QStringList({file("c.mp4")}));
}

// "First favourite" at start: the oldest entry plays; a favourite whose file went shows nothing.
TEST_F(FavouriteWindows, TheFirstFavouritePlaysAtStart) {
  ASSERT_TRUE(settings::saveLines(lists::Favourites::filePath(),
                                  {file("b.mp4"), file("gone.mp4"), file("a.mp4")}));
  settings::write(keys::start_set::AutoPlay, 4);
  start();
  ASSERT_TRUE(playing(file("b.mp4")));
  EXPECT_EQ(menuCaptions(), QStringList({QStringLiteral("b.mp4"), QStringLiteral("a.mp4")}));
}

TEST(FavouriteCaptions, LongNamesAreCut) {
  EXPECT_EQ(lists::favouriteCaption(QStringLiteral("/m/") + QString(50, QLatin1Char('x'))),
            QString(38, QLatin1Char('x')) + QStringLiteral("..."));
  EXPECT_EQ(lists::favouriteCaption(QStringLiteral("/m/short.mkv")), QStringLiteral("short.mkv"));
}

}  // namespace
}  // namespace kv::app
