/*
 * Turns the program's arguments into a CommandLine in one pass: an argument starting with "--" is
 * looked up by name in kOptions and either applied or recorded as a problem, the first other
 * non-empty argument becomes the source, and every later one is kept as ignored.
 */
#include "app/CommandLine.h"

#include "platform/LocalFiles.h"

namespace kv::app {

namespace {

enum class Takes { Nothing, File };

struct OptionDef {
  const char* name;
  Takes takes;
  void (*apply)(CommandLine&, const QString& value);
};

// An option is one row here; Takes::Nothing refuses any "=", while Takes::File refuses an empty
// value.
constexpr OptionDef kOptions[] = {
    {"play-and-exit", Takes::Nothing, [](CommandLine& c, const QString&) { c.playAndExit = true; }},
    {"demo", Takes::Nothing, [](CommandLine& c, const QString&) { c.playDemo = true; }},
    {"report", Takes::File, [](CommandLine& c, const QString& v) { c.reportPath = v; }},
};

void applyOption(CommandLine& line, const QString& argument) {
  const QString body = argument.mid(2);
  // The split is at the first '=' only, so "--report=a=b" gives the name "report" and the value
  // "a=b".
  const qsizetype equals = body.indexOf(QLatin1Char('='));
  const QString name = equals < 0 ? body : body.left(equals);
  const QString value = equals < 0 ? QString() : body.mid(equals + 1);
  for (const OptionDef& def : kOptions) {
    if (name != QLatin1String(def.name)) continue;
    // "--demo=" has an equals sign, so it counts as a value even though it is empty.
    if (def.takes == Takes::Nothing && equals >= 0) {
      line.problems << QStringLiteral("option --%1 takes no value").arg(name);
    } else if (def.takes == Takes::File && value.isEmpty()) {
      line.problems << QStringLiteral("option --%1 needs a file: --%1=FILE").arg(name);
    } else {
      def.apply(line, value);
    }
    return;
  }
  // A bare "--" also ends here, since its name is empty.
  line.problems << QStringLiteral("unknown option %1").arg(argument);
}

// The desktop entry's "%U" hands a local file as a file:// URI; the player opens it by its path.
// Other URIs stay as they are.
QString sourcePath(const QString& argument) {
  if (!argument.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) return argument;
  return platform::localPathOfFileUri(argument).value_or(argument);
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine line;
  for (const QString& argument : arguments) {
    if (argument.startsWith(QLatin1String("--"))) {
      applyOption(line, argument);
    } else if (line.source.isEmpty() && !argument.isEmpty()) {
      line.source = sourcePath(argument);
    } else {
      line.ignoredArguments << argument;
    }
  }
  return line;
}

}  // namespace kv::app
