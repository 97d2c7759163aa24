#pragma once
// The list of installed skin packages and the rules that pick one.
//
// A skin is a ".Theme" package in a "Skins" folder: the user data folder's first, then the
// shipped data folder's. Its name is the file name without the ".Theme" extension (further dots
// stay part of the name). Only packages whose header carries the program's title are listed.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kv::skin {

// Names of the shipped skins; "标准界面" is the default.
inline constexpr char kDefaultSkinName[] = "标准界面";

// Older releases stored English names; they mean the packages shipped under these names.
// Any other name means itself.
QString resolveSkinName(const QString& stored);

struct SkinEntry {
  QString name;  // file name without ".Theme"
  QString path;  // where the package was found
};

// Scans the "Skins" folders (and their subfolders) for "*.Theme" files, case-insensitively,
// sorted by name. A package found in an earlier folder hides one of the same name in a later
// folder. Files whose title is not kThemeTitle are skipped; `onUnreadable` hears the error text
// of a file that is no package at all (the player shows it in an error box).
std::vector<SkinEntry> scanSkinPackages(
    const QStringList& skinFolders,
    const std::function<void(const QString& path, const QString& error)>& onUnreadable = {});

// The Skins folders of this installation, in search order.
QStringList skinFolders();

// The package file of a skin: the listed entry of that name, else "<folder>/<name>.Theme" in the
// first Skins folder that holds it. Empty when there is none.
QString packagePathFor(const QString& name, const std::vector<SkinEntry>& list,
                       const QStringList& folders);

// The skin that follows `current` in the list, wrapping from the last to the first; `current`
// is found as the last equal entry, and an absent one counts as position 0. Empty list: empty.
QString nextSkinName(const QString& current, const std::vector<SkinEntry>& list);

}  // namespace kv::skin
