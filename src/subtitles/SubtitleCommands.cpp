/*
 * Registers the subtitle menu's commands. Each has a name, the menu items it answers to, and a
 * handler taking an int tag. Every handler calls into the engine captured by reference, so the
 * engine must outlive any use of these handlers.
 */
#include "subtitles/SubtitleCommands.h"

#include "input/CommandRegistry.h"
#include "settings/SettingKeys.h"
#include "subtitles/SubtitleEngine.h"

namespace kv::subtitles {

void registerSubtitleCommands(input::CommandRegistry& commands, SubtitleEngine& engine) {
  for (const StyleToggle& toggle : kStyleToggles) {
    // menuItem is a string_view, so its size is passed rather than relying on a terminating zero.
    const QString item =
        QString::fromLatin1(toggle.menuItem.data(), qsizetype(toggle.menuItem.size()));
    commands.add(QStringLiteral("subtitle-style-") + item, {item},
                 [&engine, name = toggle.menuItem](int) { engine.toggleStyle(name); });
  }
  commands.add(QStringLiteral("subtitle-alignment"),
               {QStringLiteral("SubArrange_1"), QStringLiteral("SubArrange_2"),
                QStringLiteral("SubArrange_3")},
               [&engine](int tag) { engine.setAlignment(tag); });
  commands.add(
      QStringLiteral("subtitle-size"),
      {QStringLiteral("SubEffect_3"), QStringLiteral("SubEffect_4"), QStringLiteral("SubEffect_5")},
      [&engine](int tag) { engine.stepFontSize(tag); });
  // The item ticks itself; its mark is the stored "Display", which the refresh shows.
  commands.add(
      QStringLiteral("subtitles-shown"), {QStringLiteral("EnabledSubtitle1")},
      [&engine](int) { engine.setShown(!settings::read(settings::keys::subtitle::Display)); });
}

}  // namespace kv::subtitles
