#pragma once
// The player made known to the desktop at every start-up (the end of the main window's second
// stage) and after the options dialog's OK: the user's chosen file types and disc handlers
// written to mimeapps.list (Associations.h), and, for a player that is not installed where
// the desktop looks (a build tree), a desktop entry of the user's own that starts it.
//
// Folders: mimeapps.list in $XDG_CONFIG_HOME; the remembered previous defaults
// ("DesktopDefaults.ini") in the user data folder; the user's desktop entry in
// $XDG_DATA_HOME/applications. See docs/ARCHITECTURE.md, "Desktop integration".

#include "desktop/Associations.h"
#include "desktop/MimeTable.h"

#include <QString>

namespace kv::desktop {

// From the options: the MIME types of the chosen file types ("AssociationsType.ini"), the
// DVD, VCD and SVCD content types when "Player"/"AutoScanDrives" is true, the audio-CD type
// when "Associations"/"AudioCD" is true.
AssociationChoice currentChoice();

// The extension → MIME type table the player ships ("ExtensionMime.txt").
QList<MimeTableEntry> shippedMimeTable();

QString mimeAppsPath();          // $XDG_CONFIG_HOME/mimeapps.list
QString previousDefaultsPath();  // user data folder + "/DesktopDefaults.ini"
QString userDesktopEntryPath();  // $XDG_DATA_HOME/applications/korvanedvd.desktop

// Whether a desktop entry of an installed player lies in the desktop's data folders
// ($XDG_DATA_DIRS/applications), apart from the user's own.
bool installedEntryVisible();

// The user's own desktop entry for a player the desktop does not know otherwise: written from
// the shipped one (<root>/share/applications) with the executable's and the icon's absolute
// paths when `wanted`, removed when not wanted or when an installed entry is visible. Only a
// file the player wrote (it carries "X-KorvaneDVD-Generated=true") is ever replaced or removed.
Result<> updateUserDesktopEntry(bool wanted);

// Both steps, failures logged (category "kv.desktop"); never fails the start.
void registerWithDesktop();

}  // namespace kv::desktop
