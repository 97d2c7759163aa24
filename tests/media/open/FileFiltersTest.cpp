// Filter lists, dialog-mode geometry and the close steps: the data the commands and dialogs run on.

#include "media/open/CloseSource.h"
#include "media/open/DialogModes.h"
#include "media/open/FileFilters.h"
#include "platform/LocalBytes.h"

#include <gtest/gtest.h>

namespace kv::open {
namespace {

TEST(FileFilters, EveryMediaEntrySplitsIntoDescriptionAndMasks) {
  const QList<FileFilter> filters = parseFilterEntries(mediaFilterEntries());
  ASSERT_EQ(filters.size(), 27);
  EXPECT_EQ(filters[0].description, QStringLiteral("All Supportted Media Files"));
  // The long first entry is two texts joined: the join must not glue two masks together.
  EXPECT_TRUE(filters[0].masks.contains(QStringLiteral("*.m2v")));
  EXPECT_TRUE(filters[0].masks.contains(QStringLiteral("*.ts")));
  EXPECT_EQ(filters[0].masks.size(), 81);
  EXPECT_EQ(filters[24],
            (FileFilter{QStringLiteral("VideoCD Files(*.dat)"), {QStringLiteral("*.dat")}}));
  // Ours after the Windows player's: disc images and the still pictures Qt reads.
  EXPECT_EQ(filters[25].masks, (QStringList{QStringLiteral("*.iso"), QStringLiteral("*.cue"),
                                            QStringLiteral("*.bin")}));
  EXPECT_TRUE(filters[26].masks.contains(QStringLiteral("*.webp")));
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
  // A name that is not UTF-8 (held with escaped bytes) still matches by its extension.
  EXPECT_TRUE(matchesMasks(kv::platform::fromLocalBytes("vid\xe9o.avi"), mpeg4));
  EXPECT_FALSE(matchesMasks(kv::platform::fromLocalBytes("vid\xe9o.sub"), mpeg4));
  EXPECT_EQ(parseFilterEntry(QStringLiteral("No masks")),
            (FileFilter{QStringLiteral("No masks"), {}}));
  EXPECT_EQ(parseFilterEntry(QStringLiteral("d|*.a;;*.b;")).masks,
            (QStringList{QStringLiteral("*.a"), QStringLiteral("*.b")}));
}

TEST(DialogModes, PagesButtonsAndPlacement) {
  EXPECT_EQ(dialogModeInfo(DialogMode(0)), nullptr);
  EXPECT_EQ(dialogModeInfo(DialogMode(10)), nullptr);
  EXPECT_EQ(dialogModeInfo(DialogMode::OpenMedia)->pageCaption, 'D');
  EXPECT_EQ(pageForMode(DialogMode::OpenMedia), 3);
  // Only the resume page swaps OK/Cancel for the second OK.
  for (int mode = 1; mode <= kDialogModeCount; ++mode)
    EXPECT_EQ(dialogModeInfo(DialogMode(mode))->okAndCancel,
              !dialogModeInfo(DialogMode(mode))->secondOk)
        << mode;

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
    playback::SourceKind kind;
    playback::PlayState playState;
    bool runsGraph;
    bool detachesFirst;
  };
  const Case cases[] = {
      {playback::SourceKind::DvdDisc, playback::PlayState::Playing, false, true},
      {playback::SourceKind::DvdFolder, playback::PlayState::Paused, true, true},
      {playback::SourceKind::MediaFile, playback::PlayState::Paused, true, false},
      {playback::SourceKind::AudioCd, playback::PlayState::Playing, false, false},
  };
  for (const Case& c : cases) {
    playback::PlayerState state;
    state.sourceKind = c.kind;
    state.playState = c.playState;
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
  state.sourceKind = playback::SourceKind::DvdFolder;
  state.playState = playback::PlayState::Playing;
  state.position = 75;
  state.duration = 3600;
  state.trackIndex = 3;
  state.videoWidth = 720;
  state.inMainTitle = true;
  state.playlistIndex = 4;
  state.dvdFolderPath = QStringLiteral("/x/VIDEO_TS.IFO");
  playback::PlayerStateMachine machine(state);
  resetClosedState(machine);
  EXPECT_EQ(state.playState, playback::PlayState::Stopped);
  EXPECT_EQ(state.position, 0);
  EXPECT_EQ(state.duration, 0);
  EXPECT_EQ(state.trackIndex, 0);
  EXPECT_EQ(state.videoWidth, 0);
  EXPECT_FALSE(state.inMainTitle);
  EXPECT_EQ(state.sourceKind, playback::SourceKind::DvdFolder);  // kept, unlike a full stop
  EXPECT_EQ(state.playlistIndex, 4);
}

}  // namespace
}  // namespace kv::open
