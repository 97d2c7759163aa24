// The command registry: what a control runs and with which argument, what the registry knows of
// a control from the tables, and when a control may be used.
#include "input/CommandRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kv::input {
namespace {

struct Recorder {
  CommandRegistry commands;
  std::vector<std::string> ran;
  void add(const QString& id, const QStringList& controls) {
    commands.add(id, controls, [this, id](int argument) {
      ran.push_back(id.toStdString() + " " + std::to_string(argument));
    });
  }
};

TEST(CommandRegistry, ControlsRunTheirCommandWithTheirTagOrTheGivenArgument) {
  Recorder r;
  r.add(QStringLiteral("set-speed"), {QStringLiteral("N20X2"), QStringLiteral("N05X2")});
  r.add(QStringLiteral("repeat-off"), {QStringLiteral("RepeatOff1")});
  r.add(QStringLiteral("seek-to-bar"), {QStringLiteral("Navigational")});
  int runs = 0;
  QObject::connect(&r.commands, &CommandRegistry::commandRun, [&runs] { ++runs; });

  EXPECT_TRUE(r.commands.run(QStringLiteral("N20X2")));              // its Tag: the speed
  EXPECT_TRUE(r.commands.run(QStringLiteral("RepeatOff")));          // a copy runs its twin's
  EXPECT_TRUE(r.commands.run(QStringLiteral("Navigational"), 150));  // a slider's position
  EXPECT_FALSE(r.commands.run(QStringLiteral("Mute1")));             // nothing wired
  EXPECT_FALSE(r.commands.run(QStringLiteral("NoSuchControl")));
  EXPECT_EQ(r.ran, (std::vector<std::string>{"set-speed 2000", "repeat-off 0", "seek-to-bar 150"}));
  EXPECT_EQ(runs, 3);

  // A later registration of a control takes it over.
  r.add(QStringLiteral("other"), {QStringLiteral("N20X2")});
  r.ran.clear();
  r.commands.run(QStringLiteral("N20X2"));
  EXPECT_EQ(r.ran, std::vector<std::string>{"other 2000"});
  EXPECT_EQ(r.commands.commands(),
            (QStringList{"set-speed", "repeat-off", "seek-to-bar", "other"}));
}

TEST(CommandRegistry, KnowsEachControlsLineTagAndDefaultKey) {
  Recorder r;
  r.add(QStringLiteral("stop"), {QStringLiteral("Stop1")});
  const CommandRegistry::Control stop = r.commands.control(QStringLiteral("Stop1"));
  EXPECT_EQ(stop.command, QStringLiteral("stop"));
  EXPECT_EQ(stop.line, 5);
  EXPECT_EQ(stop.defaultKey, QStringLiteral("Ctrl+Space"));
  const CommandRegistry::Control copy = r.commands.control(QStringLiteral("RootMenu2"));
  EXPECT_EQ(copy.objectName, QStringLiteral("RootMenu1"));  // the item the copy runs
  EXPECT_EQ(copy.defaultKey, QStringLiteral("Shift+1"));
  EXPECT_TRUE(copy.command.isEmpty());
  EXPECT_EQ(r.commands.control(QStringLiteral("PositionC")).tag, 3);
}

TEST(CommandRegistry, AvailabilityComesFromTheWiringAndTheControlStateRules) {
  Recorder r;
  r.add(QStringLiteral("stop"), {QStringLiteral("Stop1")});
  r.add(QStringLiteral("seek-by"), {QStringLiteral("Forward_5")});
  std::set<QString> disabled{QStringLiteral("Forward_5"), QStringLiteral("Repeat1")};
  // Without rules every wired control is available.
  EXPECT_TRUE(r.commands.isAvailable(QStringLiteral("Forward_5")));
  r.commands.setEnabledByRules([&](const QString& name) { return !disabled.count(name); });
  const struct {
    const char* name;
    bool available;
  } cases[] = {
      {"Stop1", true},         // wired, not disabled
      {"Forward_5", false},    // wired, disabled by the rules
      {"Mute1", false},        // a command item nothing runs
      {"FastForward1", true},  // a submenu: the rules alone decide
      {"Repeat1", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(r.commands.isAvailable(QLatin1String(c.name)), c.available) << c.name;
  EXPECT_EQ(r.commands.wiredControls(), (QSet<QString>{"Stop1", "Forward_5"}));
}

}  // namespace
}  // namespace kv::input
