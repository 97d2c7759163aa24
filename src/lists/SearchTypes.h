#pragma once
// The file types of adding a folder and of the media search: the list file types
// ("ListFileType.ini", shipped, one mask a line) and the types ticked for the search
// ("SearchFileType.ini" in the user data folder, rewritten at every tick). Qt Core.

#include <QList>
#include <QStringList>

namespace kv::lists {

// A place the media search offers to search: the home folder, the whole computer and each
// mounted disk (the Windows player offered drive letters).
struct SearchPlace {
  QString label;
  QString folder;
};
QList<SearchPlace> searchPlaces();

QStringList listFileTypes();
// The masks the search uses; none when the file is missing or empty (every file matches).
QStringList searchFileTypes();
// Which of `types` the type list shows ticked: those whose text occurs anywhere in the search
// types' file (so a mask inside a longer ticked one shows ticked too).
QList<bool> tickedSearchTypes(const QStringList& types);
// Writes the ticked types, one a line; false when the file could not be written.
bool saveSearchFileTypes(const QStringList& types);

}  // namespace kv::lists
