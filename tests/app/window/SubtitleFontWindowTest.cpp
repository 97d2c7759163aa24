// Page E of the dialog host, opened from the subtitle menu over a playing file: OK stores the
// colour, the font and the system-font box and the subtitle text takes them; Cancel stores
// nothing.
#include "MediaFixtures.h"
#include "WindowFixture.h"

#include "media/widgets/DialogHost.h"
#include "settings/SettingKeys.h"
#include "subtitles/widgets/SubtitleView.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace kv::app {
namespace {

using namespace kv::playback;
namespace keys = kv::settings::keys;

using test::waitFor;

class SubtitleFontWindows : public test::WindowsFixture {
 protected:
  void SetUp() override { settings::mainSettings().eraseSection(QStringLiteral("Subtitle")); }

  // Chooses `SubEffect_1` and lets `onPage` work page E once it shows.
  void onFontPage(const std::function<void(QWidget& host)>& onPage) {
    bool shown = false;
    QTimer::singleShot(150, form1.get(), [&] {
      auto* host = form1->findChild<open_dialogs::DialogHost*>(QStringLiteral("TForm3"));
      ASSERT_TRUE(host && host->isVisible());
      EXPECT_EQ(host->mode(), open::DialogMode::SubtitleFont);
      shown = true;
      onPage(*host);
      if (host->isVisible()) host->reject();
    });
    ASSERT_TRUE(item("SubEffect_1")->isEnabled());
    item("SubEffect_1")->trigger();
    EXPECT_TRUE(shown);
  }
  const subtitles::SubtitleStyle& shownStyle() {
    return form1->videoArea().subtitleView()->style();
  }
};

TEST_F(SubtitleFontWindows, OkStoresTheFontAndColourAndTheTextTakesThemCancelStoresNothing) {
  start({playback::test::mediaFixture(QStringLiteral("long.mp4"))});
  ASSERT_TRUE(waitFor([this] { return core->state().playState == PlayState::Playing; }));
  const QString systemFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  QString chosen;

  // The system font at first: the font list waits; a font and red chosen instead.
  onFontPage([&](QWidget& host) {
    auto* box = host.findChild<QCheckBox*>(QStringLiteral("SystemFontBox"));
    auto* fonts = host.findChild<QFontComboBox*>(QStringLiteral("FontNameList"));
    auto* colors = host.findChild<QComboBox*>(QStringLiteral("FontColorList"));
    ASSERT_TRUE(box && fonts && colors);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(fonts->isEnabled());
    EXPECT_EQ(colors->currentData().toUInt(), 0xFFFFFFu);  // white, the text's colour now
    box->setChecked(false);
    EXPECT_TRUE(fonts->isEnabled());
    for (const QString& family : QFontDatabase::families())
      if (family != shownStyle().fontName && family != systemFamily) chosen = family;
    ASSERT_FALSE(chosen.isEmpty());
    fonts->setCurrentFont(QFont(chosen));
    chosen = fonts->currentFont().family();
    colors->setCurrentIndex(colors->findData(0x0000FFu));  // red, as 0x00BBGGRR
    host.findChild<QPushButton*>(QStringLiteral("spSkinButton1"))->click();
  });
  EXPECT_EQ(settings::read(keys::subtitle::FontColor), 0xFF);
  EXPECT_EQ(settings::read(keys::subtitle::FontName), chosen);
  EXPECT_FALSE(settings::read(keys::subtitle::SysFont));
  EXPECT_EQ(shownStyle().fontName, chosen);
  EXPECT_EQ(shownStyle().fontColor, 0xFFu);

  // Cancel: the page is preset to what the text shows, and nothing changes.
  onFontPage([&](QWidget& host) {
    auto* box = host.findChild<QCheckBox*>(QStringLiteral("SystemFontBox"));
    auto* fonts = host.findChild<QFontComboBox*>(QStringLiteral("FontNameList"));
    auto* colors = host.findChild<QComboBox*>(QStringLiteral("FontColorList"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(fonts->currentFont().family(), chosen);
    EXPECT_EQ(colors->currentData().toUInt(), 0xFFu);
    box->setChecked(true);
    colors->setCurrentIndex(colors->findData(0x00FF00u));
    host.findChild<QPushButton*>(QStringLiteral("spSkinButton2"))->click();
  });
  EXPECT_EQ(settings::read(keys::subtitle::FontColor), 0xFF);
  EXPECT_EQ(settings::read(keys::subtitle::FontName), chosen);
  EXPECT_FALSE(settings::read(keys::subtitle::SysFont));
  EXPECT_EQ(shownStyle().fontColor, 0xFFu);

  // The system font again: its family is stored as the font; a colour of no list entry is kept.
  settings::write(keys::subtitle::FontColor, 0x123456);
  core->subtitles().loadStyle();
  onFontPage([&](QWidget& host) {
    auto* colors = host.findChild<QComboBox*>(QStringLiteral("FontColorList"));
    EXPECT_EQ(colors->currentData().toUInt(), 0x123456u);
    host.findChild<QCheckBox*>(QStringLiteral("SystemFontBox"))->setChecked(true);
    host.findChild<QPushButton*>(QStringLiteral("spSkinButton1"))->click();
  });
  EXPECT_EQ(settings::read(keys::subtitle::FontName), systemFamily);
  EXPECT_TRUE(settings::read(keys::subtitle::SysFont));
  EXPECT_EQ(settings::read(keys::subtitle::FontColor), 0x123456);
  EXPECT_EQ(shownStyle().fontName, systemFamily);
}

}  // namespace
}  // namespace kv::app
