#include "navigation/NavigationCommands.h"

#include "input/CommandRegistry.h"

namespace kv::navigation {

void registerNavigationCommands(input::CommandRegistry& commands, DvdSession& dvd,
                                ChapterNavigation& chapters) {
  const std::span<const DvdMenuCommand> menus = dvdMenuCommands();
  for (std::size_t i = 0; i < menus.size(); ++i)
    commands.add(QLatin1String(menus[i].id), {QLatin1String(menus[i].control)},
                 [&dvd, i](int) { dvd.showMenu(int(i)); });

  commands.add(QStringLiteral("next-subtitle"), {QStringLiteral("NextSubtitle")},
               [&dvd](int) { dvd.nextSubtitle(); });
  commands.add(QStringLiteral("next-audio"), {QStringLiteral("NextAudio")},
               [&dvd](int) { dvd.nextAudio(); });
  commands.add(QStringLiteral("next-angle"), {QStringLiteral("NexiAngle")},
               [&dvd](int) { dvd.nextAngle(); });
  commands.add(QStringLiteral("choose-subtitle"), {QLatin1String(kSubtitleStreamControl)},
               [&dvd](int stream) { dvd.selectSubtitle(stream); });
  commands.add(QStringLiteral("choose-audio"), {QLatin1String(kAudioStreamControl)},
               [&dvd](int stream) { dvd.selectAudio(stream); });
  commands.add(QStringLiteral("choose-angle"), {QLatin1String(kAngleControl)},
               [&dvd](int tag) { dvd.selectAngle(tag); });

  // Check items: each choice turns its switch over; the refresh ticks them from the switches.
  commands.add(QStringLiteral("closed-captions"), {QStringLiteral("EnabledClosedCaptioning1")},
               [&dvd](int) { dvd.setCaptionsOn(!dvd.captionsOn()); });
  commands.add(
      QStringLiteral("caption-background"), {QStringLiteral("BackgroundTransparent1")},
      [&dvd](int) { dvd.setCaptionBackgroundTransparent(!dvd.captionBackgroundTransparent()); });

  commands.add(QStringLiteral("previous-part"), {QStringLiteral("PreviousChapter1")},
               [&chapters](int) { chapters.previousPart(); });
  commands.add(QStringLiteral("next-part"), {QStringLiteral("NextChapter1")},
               [&chapters](int) { chapters.nextPart(); });
  commands.add(QStringLiteral("jump-to-part"), {QLatin1String(kPartControl)},
               [&chapters](int argument) { chapters.jumpToPart(argument); });
}

}  // namespace kv::navigation
