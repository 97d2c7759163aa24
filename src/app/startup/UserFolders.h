#pragma once
// The user's own folders: the two media folders under the documents folder that every start
// makes sure of, and the capture and bookmark folders the settings point at.

#include <QString>

namespace kv::app {

// documents/KorvaneDVD/Capture/ and documents/KorvaneDVD/Playlist/, created when missing.
// Returns false (and logs) when one could not be made.
bool makeUserMediaFolders();

// NormalSet/CaptureDirectory, or its default when the setting is empty or names no existing
// folder (the setting is left as it is). Always ends with "/".
QString captureFolder();
// NormalSet/BookmarkDirectory, with the same fallback.
QString bookmarkFolder();

}  // namespace kv::app
