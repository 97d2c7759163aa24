// Filter lists, dialog-mode geometry and the close steps: the data the commands and dialogs run on.

#include "media/open/CloseSource.h"
#include "media/open/DialogModes.h"
#include "media/open/FileFilters.h"

#include <gtest/gtest.h>

namespace kv::open {
namespace {

TEST(FileFilters, EveryMediaEntrySplitsIntoDescriptionAndMasks) {
  const QList<FileFilter> filters = parseFilterEntries(mediaFilterEntries());
  ASSERT_EQ(filters.size(), 25);
  EXPECT_EQ(filters[0].description, QStringLiteral("All Supportted Media Files"));
  // The long first entry is two texts joined: the join must not glue two masks together.
  EXPECT_TRUE(filters[0].masks.contains(QStringLiteral("*.m2v")));
  EXPECT_TRUE(filters[0].masks.contains(QStringLiteral("*.ts")));
  EXPECT_EQ(filters[0].masks.size(), 70);
  EXPECT_EQ(filters[24],
            (FileFilter{QStringLiteral("VideoCD Files(*.dat)"), {QStringLiteral("*.dat")}}));
  for (const FileFilter& f : filters) {
    EXPECT_FALSE(f.masks.isEmpty()) << f.description.toStdString();
    for (const QString& mask : f.masks)
      EXPECT_TRUE(mask.startsWith(QStringLiteral("*."))) << mask.toStdString();
  }
  // Every extension a specific entry offers is also in "All".
  for (qsizetype i = 1; i < filters.size(); ++i)
    for (const QString& mask : filters[i].masks)
      if (mask != QLatin1String("*.rmm"))  // the RealOne entry names one extension "All" lacks
        EXPECT_TRUE(filters[0].masks.contains(mask)) << mask.toStdString();
}

TEST(FileFilters, MasksMatchFileNamesWithoutRegardToCase) {
  const QStringList mpeg4 = parseFilterEntry(mediaFilterEntries()[12]).masks;
  const QStringList dvd = parseFilterEntry(dvdFolderFilterEntry()).masks;
  const QStringList srt = parseFilterEntry(subtitleFilterEntry()).masks;
  struct Case {
    const char* name;
    const QStringList& masks;
    bool expected;
  };
  const Case cases[] = {
      {"movie.AVI", mpeg4, true},   {"clip.divx", mpeg4, true},    {"clip.avi.part", mpeg4, false},
      {"avi", mpeg4, false},        {"video_ts.ifo", dvd, true},   {"VTS_01_0.IFO", dvd, true},
      {"VTS_01_1.IFO", dvd, false}, {"xVIDEO_TS.IFO", dvd, false}, {"Film.SRT", srt, true},
      {"film.sub", srt, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matchesMasks(QString::fromLatin1(c.name), c.masks), c.expected) << c.name;
  EXPECT_EQ(parseFilterEntry(QStringLiteral("No masks")),
            (FileFilter{QStringLiteral("No masks"), {}}));
  EXPECT_EQ(parseFilterEntry(QStringLiteral("d|*.a;;*.b;")).masks,
            (QStringList{QStringLiteral("*.a"), QStringLiteral("*.b")}));
}

TEST(DialogModes, PagesButtonsAndPlacement) {
  EXPECT_EQ(dialogModeInfo(0), nullptr);
  EXPECT_EQ(dialogModeInfo(10), nullptr);
  EXPECT_EQ(dialogModeInfo(dmOpenMedia)->pageCaption, 'D');
  EXPECT_EQ(pageForMode(dmOpenMedia), 3);
  // Only the resume page swaps OK/Cancel for the second OK.
  for (int mode = 1; mode <= kDialogModeCount; ++mode)
    EXPECT_EQ(dialogModeInfo(mode)->okAndCancel, !dialogModeInfo(mode)->secondOk) << mode;

  EXPECT_EQ(checkBoxWidth(QStringLiteral("Auto")), 4 * 6 + 32);
  // Main window 800 x 600 at (100, 50), client area from x = 104; dialog 400 x 144.
  EXPECT_EQ(centreOverMain(QRect(100, 50, 800, 600), 104, QSize(400, 144)), QPoint(294, 282));

  const PageDLayout layout = pageDLayout(60, 90, 106, 28);
  EXPECT_EQ(layout.window, QSize(418, 144));
  EXPECT_EQ(layout.browseLeft + 28, 418 - 36);
  EXPECT_EQ(106 + layout.editWidth, layout.browseLeft);
}

TEST(CloseSource, StepsDependOnPauseAndDvdKind) {
  struct Case {
    std::uint8_t kind;
    std::uint8_t playState;
    bool runsGraph;
    bool detachesFirst;
  };
  const Case cases[] = {
      {playback::skDvdDisc, playback::psPlaying, false, true},
      {playback::skDvdFolder, playback::psPaused, true, true},
      {playback::skMediaFile, playback::psPaused, true, false},
      {playback::skAudioCd, playback::psPlaying, false, false},
  };
  for (const Case& c : cases) {
    playback::PlayerState state;
    state.SourceKind = c.kind;
    state.PlayState = c.playState;
    const QList<CloseStep> steps = closeSteps(state);
    EXPECT_EQ(steps.contains(CloseStep::RunGraph), c.runsGraph) << int(c.kind);
    EXPECT_EQ(steps.contains(CloseStep::DetachNamedFilters), c.detachesFirst) << int(c.kind);
    // Captures and resume state go before the graph stops; subtitles are cleared last.
    EXPECT_EQ(steps.first(), CloseStep::DeleteCaptures);
    EXPECT_LT(steps.indexOf(CloseStep::SaveDvdResume), steps.indexOf(CloseStep::StopGraph));
    if (c.detachesFirst)
      EXPECT_LT(steps.indexOf(CloseStep::DetachNamedFilters), steps.indexOf(CloseStep::StopGraph));
    EXPECT_EQ(steps.last(), CloseStep::ClearLoadedSubtitles);
  }

  playback::PlayerState state;
  state.SourceKind = playback::skDvdFolder;
  state.PlayState = playback::psPlaying;
  state.Position = 75;
  state.Duration = 3600;
  state.TrackIndex = 3;
  state.VideoWidth = 720;
  state.InMainTitle = true;
  state.PlaylistIndex = 4;
  state.DvdFolderPath = QStringLiteral("/x/VIDEO_TS.IFO");
  resetClosedState(state);
  EXPECT_EQ(state.PlayState, playback::psStopped);
  EXPECT_EQ(state.Position, 0);
  EXPECT_EQ(state.Duration, 0);
  EXPECT_EQ(state.TrackIndex, 0);
  EXPECT_EQ(state.VideoWidth, 0);
  EXPECT_FALSE(state.InMainTitle);
  EXPECT_EQ(state.SourceKind, playback::skDvdFolder);  // kept, unlike a full stop
  EXPECT_EQ(state.PlaylistIndex, 4);
}

}  // namespace
}  // namespace kv::open
