#include "navigation/ChapterNavigation.h"

#include "dvd/Navigator.h"

namespace kv::navigation {

using namespace kv::playback;

namespace {
constexpr int kMostTitles = 99;
}

ChapterNavigation::ChapterNavigation(PlayerStateMachine& state, FilterGraph& graph,
                                     Transport& transport, SourceStarter& sources, QObject* parent)
    : QObject(parent),
      s_(state.state()),
      f_(state.fields()),
      graph_(graph),
      transport_(transport),
      sources_(sources) {}

void ChapterNavigation::scanDvd(const QString& rootCaption) {
  list_ = ChapterList{};
  list_.kind = PartKind::DvdTitles;
  list_.rootCaption = rootCaption;
  if (kv::dvd::INavigator* nav = graph_.dvdNavigator()) {
    // A title the disc lacks, or a query that fails, reports no chapters and ends the scan.
    for (int title = 1; title <= kMostTitles; ++title) {
      const int chapters = nav->chapterCount(title);
      if (chapters <= 0) break;
      list_.chapterCounts.push_back(chapters);
    }
  }
  // A disc without titles keeps the main title of the disc before.
  if (const int main = mainTitleOf(list_.chapterCounts)) f_.mainTitle = main;
  emit listChanged();
}

void ChapterNavigation::scanTracks(int trackCount, bool video, const QString& rootCaption) {
  list_ = ChapterList{};
  list_.kind = PartKind::Tracks;
  list_.count = trackCount;
  list_.video = video;
  list_.rootCaption = rootCaption;
  emit listChanged();
}

void ChapterNavigation::scanPlaylist(int entryCount, const QString& rootCaption) {
  list_ = ChapterList{};
  list_.kind = PartKind::PlaylistEntries;
  list_.count = entryCount;
  list_.rootCaption = rootCaption;
  emit listChanged();
}

void ChapterNavigation::clear() {
  if (list_.kind == PartKind::None) return;
  list_ = ChapterList{};
  emit listChanged();
}

void ChapterNavigation::previousPart() {
  if (s_.playState != PlayState::Playing) return;
  if (isDvdKind(s_.sourceKind)) {
    // Counted from the chapter on screen: the navigator reads up to a second ahead of the
    // picture and may be in the next chapter already.
    if (kv::dvd::INavigator* nav = graph_.dvdNavigator(); nav && s_.chapter > 1)
      nav->playChapterInTitle(s_.title, s_.chapter - 1);
  } else if (isDiscTrackKind(s_.sourceKind)) {
    if (s_.trackIndex > 0) transport_.restartAtTrack(s_.trackIndex - 1);
  } else if (s_.sourceKind == SourceKind::PlaylistItem) {
    if (s_.playlistIndex > 1) transport_.restartAtEntry(s_.playlistIndex - 1);
  }
}

void ChapterNavigation::nextPart() {
  if (s_.playState != PlayState::Playing) return;
  if (isDvdKind(s_.sourceKind)) {
    if (kv::dvd::INavigator* nav = graph_.dvdNavigator();
        nav && s_.chapter < list_.chaptersOf(s_.title))
      nav->playChapterInTitle(s_.title, s_.chapter + 1);
  } else if (isDiscTrackKind(s_.sourceKind)) {
    if (s_.trackIndex < sources_.trackCount() - 1) transport_.restartAtTrack(s_.trackIndex + 1);
  } else if (s_.sourceKind == SourceKind::PlaylistItem) {
    if (s_.playlistIndex < sources_.playlistCount())
      transport_.restartAtEntry(s_.playlistIndex + 1);
  }
}

void ChapterNavigation::jumpToPart(int argument) {
  if (isDvdKind(s_.sourceKind)) {
    // A part the disc lacks (a stale selection) is refused by the navigator.
    if (kv::dvd::INavigator* nav = graph_.dvdNavigator())
      nav->playChapterInTitle(titleOfArgument(argument), chapterOfArgument(argument));
  } else if (isDiscTrackKind(s_.sourceKind)) {
    if (argument >= 0 && argument < sources_.trackCount()) transport_.restartAtTrack(argument);
  } else if (s_.sourceKind == SourceKind::PlaylistItem) {
    if (argument >= 0 && argument < sources_.playlistCount())
      transport_.restartAtEntry(argument + 1);
  }
}

}  // namespace kv::navigation
