#include "navigation/StreamMenus.h"

#include "navigation/LanguageNames.h"

#include <array>

namespace kv::navigation {

QString languageCaption(const std::string& code, const QString& displayLocale) {
  const QString name = languageName(code, displayLocale);
  return name.isEmpty() ? QString::fromLatin1(kUnknownLanguage) : name;
}

StreamMenu buildSubtitleMenu(const std::vector<dvd::SubpictureAttributes>& streams,
                             const StreamPreferences& preferences, const QString& displayLocale) {
  StreamMenu menu;
  menu.chosen = -1;
  // Compared by code, so that streams in languages the locale data do not know still get
  // items ("Unknow ...").
  std::string previous;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const std::string& code = streams[i].language;
    const std::uint32_t lcid = languageLcid(code);
    const bool sameAsPrevious = code == previous;
    previous = code;
    if (sameAsPrevious) continue;
    menu.items.push_back({int(i), languageCaption(streams[i].language, displayLocale), lcid});
    if (lcid == preferences.subtitleLcid && menu.chosen < 0) menu.chosen = int(i);
  }
  if (menu.chosen < 0) menu.chosen = 0;
  return menu;
}

StreamMenu buildAudioMenu(const std::vector<dvd::AudioAttributes>& streams,
                          const StreamPreferences& preferences, const QString& displayLocale) {
  StreamMenu menu;
  menu.chosen = -1;
  std::string previousCode;
  int previousChannels = 0;
  QString formatName;
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const dvd::AudioAttributes& audio = streams[i];
    const std::uint32_t lcid = languageLcid(audio.language);
    formatName = audioFormatName(int(audio.format), formatName);
    const bool sameAsPrevious =
        audio.language == previousCode && audio.channels == previousChannels;
    previousCode = audio.language;
    previousChannels = audio.channels;
    if (sameAsPrevious) continue;
    menu.items.push_back(
        {int(i), languageCaption(audio.language, displayLocale) + audioDetails(audio, formatName),
         lcid});
    if (lcid == preferences.audioLcid && audio.channels == preferences.channels)
      menu.chosen = int(i);
  }
  if (menu.chosen < 0) menu.chosen = 0;
  return menu;
}

StreamMenu buildAngleMenu(int angleCount, int chosen, const QString& angleWord) {
  StreamMenu menu;
  menu.chosen = chosen;
  for (int i = 0; i < angleCount; ++i)
    menu.items.push_back({i, angleWord + QLatin1Char(' ') + QString::number(i + 1), 0});
  return menu;
}

QString audioFormatName(int format, const QString& previous) {
  static constexpr std::array<const char*, 9> kNames{
      "AC3", "MPEG1", "MPEG1_DRC", "MPEG2", "MPEG2_DRC", "LPCM", "DTS", "SDDS", "Other"};
  if (format < 0 || format >= int(kNames.size())) return previous;
  return QString::fromLatin1(kNames[std::size_t(format)]);
}

QString audioDetails(const dvd::AudioAttributes& audio, const QString& formatName) {
  return QStringLiteral(" / %1 Channels  / %2 KHz  / %3")
      .arg(audio.channels)
      .arg(audio.frequency / 1000)
      .arg(formatName);
}

int nextStreamIndex(int index, int itemCount) {
  const int next = index + 1;
  return next > itemCount - 1 ? 0 : next;
}

}  // namespace kv::navigation
