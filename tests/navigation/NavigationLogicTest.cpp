// The navigation's tables: language names and identifiers, the stream menus built from a
// disc's stream attributes, and the chapter list's main title and captions.
#include "navigation/ChapterList.h"
#include "navigation/LanguageNames.h"
#include "navigation/StreamMenus.h"

#include <gtest/gtest.h>

namespace kv::navigation {
namespace {

using dvd::AudioAttributes;
using dvd::AudioFormat;
using dvd::SubpictureAttributes;

TEST(LanguageNames, NamesComeFromTheLocaleDataInTheInterfaceLanguage) {
  EXPECT_EQ(languageName("de", QStringLiteral("en")), QStringLiteral("German"));
  EXPECT_EQ(languageName("DE", QStringLiteral("zh_CN")), QString::fromUtf8("德语"));
  EXPECT_EQ(languageName("fr", QStringLiteral("zh_TW")), QString::fromUtf8("法文"));
  EXPECT_EQ(englishLanguageName("fr"), QStringLiteral("French"));
  // Unknown, empty and malformed codes have no name.
  for (const char* code : {"qq", "", "x", "e1", "\xff\xfe"}) {
    EXPECT_TRUE(languageName(code, QStringLiteral("en")).isEmpty()) << code;
    EXPECT_TRUE(englishLanguageName(code).isEmpty()) << code;
    EXPECT_EQ(languageLcid(code), 0u) << code;
  }
  // Identifiers as the settings file has always stored them: the default sublanguage.
  EXPECT_EQ(languageLcid("en"), 1033u);
  EXPECT_EQ(languageLcid("de"), 1031u);
  EXPECT_EQ(languageCaption("qq", QStringLiteral("en")), QStringLiteral("Unknow ..."));
}

TEST(LanguageNames, TheInterfaceLocaleFollowsThePackInForce) {
  EXPECT_EQ(interfaceLocale(0, QString()), QStringLiteral("zh_CN"));
  EXPECT_EQ(interfaceLocale(1, QString()), QStringLiteral("zh_TW"));
  EXPECT_TRUE(interfaceLocale(2, QStringLiteral("English")).startsWith(QStringLiteral("en")));
  EXPECT_TRUE(interfaceLocale(3, QStringLiteral("German")).startsWith(QStringLiteral("de")));
  EXPECT_EQ(interfaceLocale(4, QStringLiteral("Klingon pack")), QStringLiteral("en"));
}

TEST(StreamMenus, SubtitlesGetOneItemALanguageAndThePreferredOneIsChosen) {
  const std::vector<SubpictureAttributes> streams{{"en"}, {"en"}, {"fr"}, {"de"}};
  StreamPreferences none;  // 1024: no preference
  StreamMenu menu = buildSubtitleMenu(streams, none, QStringLiteral("en"));
  ASSERT_EQ(menu.items.size(), 3u);  // the second English stream adds none
  EXPECT_EQ(menu.items[0].caption, QStringLiteral("English"));
  EXPECT_EQ(menu.items[1].tag, 2);
  EXPECT_EQ(menu.items[2].caption, QStringLiteral("German"));
  EXPECT_EQ(menu.chosen, 0);
  StreamPreferences german;
  german.subtitleLcid = 1031;
  EXPECT_EQ(buildSubtitleMenu(streams, german, QStringLiteral("en")).chosen, 3);
  // A first stream without a language adds no item; an unknown code shows as unknown, once.
  menu = buildSubtitleMenu({{""}, {"qq"}, {"qq"}}, none, QStringLiteral("en"));
  ASSERT_EQ(menu.items.size(), 1u);
  EXPECT_EQ(menu.items[0].caption, QStringLiteral("Unknow ..."));
}

TEST(StreamMenus, AudioItemsTellLanguageChannelsRateAndFormat) {
  const std::vector<AudioAttributes> streams{{"en", AudioFormat::AC3, 48000, 2},
                                             {"en", AudioFormat::AC3, 48000, 6},
                                             {"en", AudioFormat::AC3, 48000, 6},
                                             {"de", AudioFormat::LPCM, 48000, 2}};
  StreamPreferences preferences;
  preferences.audioLcid = 1033;
  preferences.channels = 6;
  const StreamMenu menu = buildAudioMenu(streams, preferences, QStringLiteral("en"));
  ASSERT_EQ(menu.items.size(), 3u);  // 2 and 6 channels apart; the same twice adds one
  EXPECT_EQ(menu.items[0].caption, QStringLiteral("English / 2 Channels  / 48 KHz  / AC3"));
  EXPECT_EQ(menu.items[2].caption, QStringLiteral("German / 2 Channels  / 48 KHz  / LPCM"));
  EXPECT_EQ(menu.chosen, 1);  // the last English 6-channel stream with an item
  EXPECT_EQ(buildAudioMenu(streams, StreamPreferences{}, QStringLiteral("en")).chosen, 0);
}

TEST(StreamMenus, FormatNamesNextStreamsAndAngles) {
  EXPECT_EQ(audioFormatName(5, QString()), QStringLiteral("LPCM"));
  EXPECT_EQ(audioFormatName(42, QStringLiteral("DTS")), QStringLiteral("DTS"));
  EXPECT_EQ(audioFormatName(-1, QString()), QString());
  // Steps stream numbers one by one and wraps after the last item.
  EXPECT_EQ(nextStreamIndex(0, 2), 1);
  EXPECT_EQ(nextStreamIndex(1, 2), 0);
  EXPECT_EQ(nextStreamIndex(0, 0), 0);
  const StreamMenu angles = buildAngleMenu(3, 1, QStringLiteral("Angle"));
  ASSERT_EQ(angles.items.size(), 3u);
  EXPECT_EQ(angles.items[2].caption, QStringLiteral("Angle 3"));
  EXPECT_EQ(angles.chosen, 1);
}

TEST(ChapterList, TheMainTitleIsTheFirstWithTheMostChapters) {
  struct Case {
    std::vector<int> counts;
    int main;
  };
  const Case cases[] = {{{12, 1, 4}, 1}, {{1, 12, 4}, 2}, {{4, 3}, 1}, {{2, 5, 5}, 2}, {{}, 0}};
  for (const Case& c : cases) EXPECT_EQ(mainTitleOf(c.counts), c.main);
}

TEST(ChapterList, CaptionsOfTitlesChaptersTracksAndTheRoot) {
  const PartWords words{QStringLiteral("Title"),       QStringLiteral("Chapter"),
                        QStringLiteral("Media Files"), QStringLiteral("DVD Files on Hard Disk"),
                        QStringLiteral("Music"),       QStringLiteral("Video")};
  EXPECT_EQ(titleCaption(words, 2), QStringLiteral("Title  2 ..."));
  EXPECT_EQ(chapterCaption(words, 3), QStringLiteral("Chapter  3"));
  ChapterList tracks;
  tracks.kind = PartKind::Tracks;
  tracks.video = false;
  EXPECT_EQ(partCaption(tracks, words, 0), QStringLiteral("Music  1"));
  tracks.video = true;
  EXPECT_EQ(partCaption(tracks, words, 4), QStringLiteral("Video  5"));
  ChapterList entries;
  entries.kind = PartKind::PlaylistEntries;
  EXPECT_EQ(partCaption(entries, words, 1), QStringLiteral("Media Files 2"));
  EXPECT_EQ(rootCaption(PartKind::DvdTitles, true, QString(), words), words.dvdFolder);
  EXPECT_EQ(rootCaption(PartKind::Tracks, false, QStringLiteral("A_VERY_LONG_DISC_LABEL"), words),
            QStringLiteral("A_VERY_LONG_DISC_L..."));
  EXPECT_EQ(titleOfArgument(dvdPartArgument(12, 34)), 12);
  EXPECT_EQ(chapterOfArgument(dvdPartArgument(12, 34)), 34);
}

}  // namespace
}  // namespace kv::navigation
