#pragma once
// Where the player keeps and finds its files on Linux.
//
//   config folder       $XDG_CONFIG_HOME/KorvaneDVD/        typed stores (settings, hot keys,
//                                                           playlists) and our registry store
//   user data folder    $XDG_DATA_HOME/KorvaneDVD/          files the player writes (favourites,
//                                                           search and association types,
//                                                           Bookmark/, Wallpaper/)
//   shipped data folder <root>/share/korvanedvd/            read-only files shipped with the
//                                                           player (Skins/, line lists, help)
//   codec folder        <root>/<libdir>/korvanedvd/KVCodecs/ our GStreamer plugins
//   skin working folder $XDG_RUNTIME_DIR/korvanedvd-<uid>-<pid>/ private (0700), deleted at exit
//   documents           the XDG documents folder
//
// <root> is the prefix the player runs from: the parent of the folder holding the executable,
// which is the staged program folder in a build tree and the install prefix once installed.
// KORVANEDVD_ROOT overrides it (tests run from elsewhere). Every other folder follows the XDG
// variables, so tests point them at temporary folders.

#include <QString>

namespace kv::platform {

// Install root; see above. Never ends with a separator.
QString installRoot();
// Overrides the install root for this process (tests; a player started from an odd place).
void setInstallRoot(const QString& root);

QString configFolder();  // created on demand by whoever writes there
QString userDataFolder();
QString shippedDataFolder();
QString codecFolder();
QString documentsFolder();
QString wallpaperFolder();  // user data folder + "/Wallpaper"

// The private skin working folder of this process: created (mode 0700) on first call, the same
// path for the rest of the run. Always absolute; empty when it cannot be created (then there is
// no skin: callers never fall back to a relative path). In a private XDG_RUNTIME_DIR it is
// "korvanedvd-<uid>-<pid>"; elsewhere (the shared temp folder) mkdtemp adds a suffix no one can
// guess. The first call also removes the working folders of runs that ended without cleaning up.
QString skinWorkFolder();
// Removes from `base` the working folders of this user whose process is gone: real folders only,
// never a link.
void removeStaleSkinWorkFolders(const QString& base);
// Removes the skin working folder and everything in it, silently. Safe to call twice.
void removeSkinWorkFolder();

// A shipped line list or data file by name: the user data folder first, then the shipped data
// folder. Returns the user-folder path when neither holds it (where a save would go).
QString findDataFile(const QString& name);

// Copies each shipped default file that the user data folder lacks into it, so the player can
// update them. Existing user files are never overwritten.
void seedUserData(const QStringList& names);

// Joins a folder and a name with exactly one "/".
QString joinPath(const QString& folder, const QString& name);

}  // namespace kv::platform
