#pragma once
// What a run of the player did, written as one JSON object at exit (--report=FILE) so scripts
// and tests can check a run without a display.

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace kv::app {

struct RunFacts {
  QString source;
  int sourceKind = 0;  // PlayerState::SourceKind as started
  QString mediaClass;  // ".MKV"
  QString mediaGroup;  // "mgMatroska"
  QString recipe;      // "render" or "pins"; empty when nothing was built
  bool fallbackUsed = false;
  bool hasVideo = false;
  int playState = 0;              // PlayerState::PlayState at exit
  double durationSeconds = 0;     // the longest duration the player knew
  double maxPositionSeconds = 0;  // the furthest position it reached
  bool reachedEnd = false;        // the graph reported the end of the stream
  QString error;                  // empty: no error
  int videoWidth = 0;
  int videoHeight = 0;
  int framesShown = 0;
  double firstFrameMs = -1;  // from process start to the first video frame; -1: none
  // A DVD's navigation: the last title and chapter, the domain it ended in ("first-play",
  // "menu", "title", "stop"; empty when no DVD played) and every title entered, in order.
  int dvdTitle = 0;
  int dvdChapter = 0;
  QString dvdDomain;
  QList<int> dvdTitlesEntered;
};

// Names of source kinds and play states as the player's code spells them.
QString sourceKindName(int kind);
QString playStateName(int state);

QByteArray reportJson(const RunFacts& facts);
// Written aside and renamed, so a reader never sees half a report. Fails with the file's error
// text when it cannot be written.
Result<> writeReport(const RunFacts& facts, const QString& path);

}  // namespace kv::app
