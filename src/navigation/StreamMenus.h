#pragma once
// The DVD stream menus (subtitle, audio, angle) as data: one radio item per stream the disc
// offers, with the stream the settings prefer chosen, built when playback enters the main
// title. The windows turn them into menu items; platform-free apart from the locale data.

#include "dvd/DvdTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kv::navigation {

struct StreamItem {
  int tag = 0;  // the stream's 0-based number (angles: angle number - 1)
  QString caption;
  std::uint32_t lcid = 0;
};

struct StreamMenu {
  std::vector<StreamItem> items;
  int chosen = 0;  // the stream chosen when the menu was built
};

// The user's stream preferences ("Player"/"SubtitleCLID", "AudioCLID"; "Audio"/"Channels").
struct StreamPreferences {
  std::uint32_t subtitleLcid = 1024;
  std::uint32_t audioLcid = 1024;
  int channels = 2;
};

// One item a language: a stream in the same language as the stream before it adds none (and a
// first stream without a language adds none). The first stream in the preferred language is
// chosen, else stream 0.
StreamMenu buildSubtitleMenu(const std::vector<dvd::SubpictureAttributes>& streams,
                             const StreamPreferences& preferences, const QString& displayLocale);

// One item a language and channel count: a stream equal to the one before it in both adds none.
// The last stream with an item in the preferred language and channel count is chosen, else
// stream 0. Captions: "English / 6 Channels  / 48 KHz  / AC3".
StreamMenu buildAudioMenu(const std::vector<dvd::AudioAttributes>& streams,
                          const StreamPreferences& preferences, const QString& displayLocale);

// One item an angle: `angleWord` + " " + number; `chosen` stays as given (0-based).
StreamMenu buildAngleMenu(int angleCount, int chosen, const QString& angleWord);

// The format's name ("AC3", "LPCM"); a value outside the navigator's list keeps `previous`.
QString audioFormatName(int format, const QString& previous);

// The caption's tail after the language: " / 2 Channels  / 48 KHz  / AC3".
QString audioDetails(const dvd::AudioAttributes& audio, const QString& formatName);

// The next stream of a "next" command: one on, back to 0 past the last item.
int nextStreamIndex(int index, int itemCount);

// A language's caption in the stream menus: its name, or "Unknow ..." when it has none.
QString languageCaption(const std::string& code, const QString& displayLocale);

}  // namespace kv::navigation
