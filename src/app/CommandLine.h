#pragma once
// The program's arguments: at most one source (a media file, an .IFO file of a DVD folder, a
// disc image or a drive), and options for scripts and tests. Without a source the start action
// of the settings runs, unless --demo asks for the shipped demo clip. Anything that starts with
// "--" is an option and never the source, so a file named like an option cannot be mistaken for
// one.

#include <QString>
#include <QStringList>

namespace kv::app {

struct CommandLine {
  QString source;            // the first argument that is not an option, a file:// URI as its
                             // local path; empty: none
  bool playAndExit = false;  // --play-and-exit: quit at the end of the source or on a failed start
  bool playDemo = false;     // --demo: play the shipped demo clip when no source is given
  QString reportPath;        // --report=FILE: facts of the run written at exit
  QStringList ignoredArguments;  // arguments after the source (only the first one counts)
  QStringList problems;          // unknown or malformed options, as messages
};

// `arguments` without the program name.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace kv::app
