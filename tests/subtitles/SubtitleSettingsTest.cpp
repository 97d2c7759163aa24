// Styling settings, the subtitle menu commands and the automatic loading rules, over the real
// settings store and real files.
#include "subtitles/SubtitleLoading.h"
#include "subtitles/SubtitleStyle.h"

#include "settings/SettingKeys.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kv::subtitles {
namespace {

namespace sk = settings::keys;

// Tests run the style settings, the subtitle menu commands and the rules for finding and loading a
// media file's subtitles against the real settings store and files in temporary folders. The
// fixture erases the "Subtitle" and "Video" sections of the main settings before each test, so
// defaults apply and values written by one test cannot leak into the next. loadFontStyle and
// loadAlignment copy stored settings into a SubtitleStyle, and the menu functions write settings
// and then update the style. The loading functions build candidate paths from the media path,
// check Autoscan, AutoSrt and how the file was opened, and refill a SubtitleCues.
class SubtitleSettings : public testing::Test {
 protected:
  void SetUp() override {
    settings::mainSettings().eraseSection(QStringLiteral("Subtitle"));
    settings::mainSettings().eraseSection(QStringLiteral("Video"));
  }
};

TEST_F(SubtitleSettings, FontScanAppliesDefaultsAndStoredValues) {
  SubtitleStyle style;
  // Cleared first, so the check below shows that loadFontStyle writes the default back over the
  // field.
  style.antiAliased = false;
  loadFontStyle(style);
  EXPECT_FALSE(style.bold);
  EXPECT_TRUE(style.antiAliased);
  EXPECT_EQ(style.fontColor, 0xFFFFFFu);
  EXPECT_FALSE(style.fontName.isEmpty());

  settings::write(sk::subtitle::Bold, true);
  settings::write(sk::subtitle::FontName, QStringLiteral("DejaVu Serif"));
  settings::write(sk::subtitle::FontColor, 0x0000FF);
  settings::write(sk::subtitle::Gradual, true);
  // Gradient mode 5 maps to CenterToTopBottom.
  settings::write(sk::subtitle::GradualMode, 5);
  settings::write(sk::subtitle::StartColor, 0x00FF00);
  settings::write(sk::subtitle::EndColor, 0x112233);
  loadFontStyle(style);
  EXPECT_TRUE(style.bold);
  EXPECT_EQ(style.fontName, QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(style.fontColor, 0x0000FFu);
  EXPECT_TRUE(style.gradient);
  EXPECT_EQ(style.gradientDirection, GradientDirection::CenterToTopBottom);
  EXPECT_EQ(style.gradientStart, 0x00FF00u);
  EXPECT_EQ(style.gradientEnd, 0x112233u);

  // A direction outside 0..5 leaves the one in force.
  settings::write(sk::subtitle::GradualMode, 9);
  loadFontStyle(style);
  EXPECT_EQ(style.gradientDirection, GradientDirection::CenterToTopBottom);
}

// Starting from erased settings, each toggle flips its stored value once, and isStyleChecked
// follows the store; after all of them antiAliased is off and bold, italic, outline and gradient
// are on, and an unknown item name gives false.
TEST_F(SubtitleSettings, StyleTogglesInvertTheirSettingAndRescan) {
  for (const StyleToggle& toggle : kStyleToggles) {
    SCOPED_TRACE(std::string(toggle.menuItem));
    SubtitleStyle style;
    const bool before = settings::read(toggle.key);
    EXPECT_EQ(isStyleChecked(toggle.menuItem), before);
    ASSERT_TRUE(toggleStyle(toggle.menuItem, style));
    EXPECT_EQ(settings::read(toggle.key), !before);
    EXPECT_EQ(isStyleChecked(toggle.menuItem), !before);
  }
  SubtitleStyle style;
  loadFontStyle(style);
  EXPECT_FALSE(style.antiAliased);
  EXPECT_TRUE(style.bold && style.italic && style.outline && style.gradient);
  EXPECT_FALSE(toggleStyle("SubEffect_3", style));
}

// Menu tag 3 selects Right and is stored as 2, and checkedArrangeTag maps the stored value back to
// 3; an unknown stored 7 leaves the style's alignment as it was and no item is checked.
TEST_F(SubtitleSettings, ArrangeWritesAlignAndIgnoresUnknownValues) {
  SubtitleStyle style;
  setAlignment(3, style);
  EXPECT_EQ(style.align, TextAlign::Right);
  EXPECT_EQ(settings::read(sk::subtitle::Align), 2);
  EXPECT_EQ(checkedArrangeTag(), 3);

  setAlignment(1, style);
  EXPECT_EQ(style.align, TextAlign::Left);

  settings::write(sk::subtitle::Align, 7);
  loadAlignment(style);
  EXPECT_EQ(style.align, TextAlign::Left);
  EXPECT_EQ(checkedArrangeTag(), 0);
}

// Tag 1 steps the preset up, stopping at 4; tag 2 steps it down, stopping at 0; tag 3 returns to
// 2. Stored values out of range are clamped first (11 up gives 4, -5 down gives 0), and the result
// is written back.
TEST_F(SubtitleSettings, SizeCommandsStepWithinPresets) {
  struct Case {
    int stored;
    int tag;
    int expected;
  };
  for (const Case& c : {Case{2, 1, 3}, Case{4, 1, 4}, Case{2, 2, 1}, Case{0, 2, 0}, Case{4, 3, 2},
                        Case{0, 3, 2}, Case{11, 1, 4}, Case{-5, 2, 0}}) {
    settings::write(sk::subtitle::FontSizePresetIndex, c.stored);
    EXPECT_EQ(stepFontSizePreset(c.tag), c.expected) << c.stored << " tag " << c.tag;
    EXPECT_EQ(settings::read(sk::subtitle::FontSizePresetIndex), c.expected);
  }
}

TEST_F(SubtitleSettings, FontPageStoresSystemOrChosenFont) {
  SubtitleStyle style;
  // With the first argument true, the system face becomes the style's font and SysFont is set.
  storeFontChoice(true, QStringLiteral("Chosen"), QStringLiteral("System Face"), 0x00FFFF, style);
  EXPECT_EQ(style.fontName, QStringLiteral("System Face"));
  EXPECT_EQ(style.fontColor, 0x00FFFFu);
  EXPECT_TRUE(settings::read(sk::subtitle::SysFont));

  // With it false, the chosen name is what gets stored in FontName.
  storeFontChoice(false, QStringLiteral("Chosen"), QStringLiteral("System Face"), 0xFF, style);
  EXPECT_EQ(settings::read(sk::subtitle::FontName), QStringLiteral("Chosen"));
  EXPECT_FALSE(settings::read(sk::subtitle::SysFont));

  storeSubtitlesShown(false);
  EXPECT_FALSE(settings::read(sk::subtitle::Display));
}

// ---- Finding and loading the file of a media file --------------------------------------------

TEST(SubtitleCandidates, ExtensionReplacedEverywhere) {
  // Only the file name's last extension is replaced, never dots in folder names; a name without an
  // extension gets one appended, the upper-case candidate comes first, and an empty media path
  // gives no candidates.
  struct Case {
    const char* media;
    QStringList expected;
  };
  const Case cases[] = {
      {"/v/film.avi", {"/v/film.SRT", "/v/film.srt"}},
      {"/v/a.avi/film.avi", {"/v/a.avi/film.SRT", "/v/a.avi/film.srt"}},
      {"/v/film.avi.avi", {"/v/film.avi.SRT", "/v/film.avi.srt"}},
      {"/v/movie.MKV", {"/v/movie.SRT", "/v/movie.srt"}},
      {"/v.d/noext", {"/v.d/noext.SRT", "/v.d/noext.srt"}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(subtitleCandidates(QString::fromUtf8(c.media)), c.expected) << c.media;
}

const QByteArray kOneCue = "1\n00:00:01,000 --> 00:00:02,000\nHi\n";

// Opening from a playlist loads whenever Autoscan is on; an automatic or favourite open also needs
// AutoSrt; with Autoscan off nothing loads.
TEST_F(SubtitleSettings, AutomaticLoadFollowsAutoscanAndAutoSrt) {
  const QString dir = test::makeTempFolder(QStringLiteral("media"));
  const QString media = dir + QStringLiteral("/clip.mp4");
  ASSERT_TRUE(test::writeFile(media, "not really video"));
  ASSERT_TRUE(test::writeFile(dir + QStringLiteral("/clip.srt"), kOneCue));

  struct Case {
    bool autoscan;
    bool autoSrt;
    OpenRoute route;
    bool loads;
  };
  for (const Case& c : {Case{true, true, OpenRoute::PlaylistEntry, true},
                        Case{true, false, OpenRoute::PlaylistEntry, true},
                        Case{false, true, OpenRoute::PlaylistEntry, false},
                        Case{true, true, OpenRoute::AutomaticOrFavorite, true},
                        Case{true, false, OpenRoute::AutomaticOrFavorite, false}}) {
    settings::write(sk::subtitle::Autoscan, c.autoscan);
    settings::write(sk::video::AutoSrt, c.autoSrt);
    SubtitleCues cues;
    // Two old cues, so a count of 1 proves replacement, and a count of 0 shows that a refused load
    // still clears them.
    cues.loadBytes(kOneCue + "\n2\n00:00:03,000 --> 00:00:04,000\nOld\n");  // a previous source
    EXPECT_EQ(loadSubtitleForMedia(cues, media, c.route), c.loads)
        << c.autoscan << c.autoSrt << static_cast<int>(c.route);
    EXPECT_EQ(cues.count(), c.loads ? 1 : 0);
  }
}

// Both case variants exist on a case-sensitive file system; the garbage in the lower-case one
// shows that the upper-case candidate is taken.
TEST_F(SubtitleSettings, UpperCaseCandidateComesFirstAndMissingFileIsNoError) {
  const QString dir = test::makeTempFolder(QStringLiteral("media"));
  ASSERT_TRUE(test::writeFile(dir + QStringLiteral("/x.SRT"), kOneCue));
  ASSERT_TRUE(test::writeFile(dir + QStringLiteral("/x.srt"), "garbage"));
  EXPECT_EQ(findSubtitleFile(dir + QStringLiteral("/x.avi")), dir + QStringLiteral("/x.SRT"));

  SubtitleCues cues;
  EXPECT_FALSE(
      loadSubtitleForMedia(cues, dir + QStringLiteral("/other.avi"), OpenRoute::PlaylistEntry));
  EXPECT_TRUE(cues.isEmpty());
  // A folder named like the candidate is not a subtitle file.
  ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/d.SRT")));
  // A directory matching the candidate name is passed over and nothing is found.
  EXPECT_TRUE(findSubtitleFile(dir + QStringLiteral("/d.avi")).isEmpty());
}

// The extension check ignores case, so a.Srt is accepted; a.txt is refused and clears the cues
// loaded before; a missing or empty path fails, and Autoscan off refuses even a valid file.
TEST_F(SubtitleSettings, DialogFieldNeedsSrtExtensionAndAutoscan) {
  const QString dir = test::makeTempFolder(QStringLiteral("field"));
  ASSERT_TRUE(test::writeFile(dir + QStringLiteral("/a.Srt"), kOneCue));
  ASSERT_TRUE(test::writeFile(dir + QStringLiteral("/a.txt"), kOneCue));
  SubtitleCues cues;
  EXPECT_TRUE(loadSubtitleFromField(cues, dir + QStringLiteral("/a.Srt")));
  EXPECT_EQ(cues.count(), 1);
  EXPECT_FALSE(loadSubtitleFromField(cues, dir + QStringLiteral("/a.txt")));
  EXPECT_TRUE(cues.isEmpty());
  EXPECT_FALSE(loadSubtitleFromField(cues, dir + QStringLiteral("/missing.srt")));
  EXPECT_FALSE(loadSubtitleFromField(cues, QString()));
  settings::write(sk::subtitle::Autoscan, false);
  EXPECT_FALSE(loadSubtitleFromField(cues, dir + QStringLiteral("/a.Srt")));
}

}  // namespace
}  // namespace kv::subtitles
