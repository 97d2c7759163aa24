#pragma once
// The desktop wallpaper: sets a picture file as the running Linux desktop's wallpaper through
// that desktop's own setting (GSettings for GNOME, Budgie, Cinnamon and MATE; the Plasma shell's
// scripting over D-Bus; Xfce's settings service over D-Bus). The calls block for at most a few
// seconds (D-Bus timeouts); call from the UI thread as the result of a user's command.

#include "platform/Result.h"

#include <QString>

namespace kv::marks {

enum class WallpaperStyle { Centred, Tiled, Stretched };

// The desktops whose wallpaper setting the player knows.
enum class DesktopKind { None, Gnome, Cinnamon, Mate, Budgie, Plasma, Xfce };

// Which desktop runs, from XDG_CURRENT_DESKTOP (a colon-separated list such as "ubuntu:GNOME",
// compared case-insensitively, first known name wins) or, only when that is empty,
// DESKTOP_SESSION. An unknown desktop is None: the player does not guess.
DesktopKind desktopKindFrom(const QString& xdgCurrentDesktop, const QString& desktopSession);

// Sets `picturePath` (an existing image file) as the wallpaper with `style` on the running
// desktop (XDG_CURRENT_DESKTOP / DESKTOP_SESSION of this process). On failure nothing was
// changed and the text says why, in a sentence for the user.
kv::Result<> setDesktopWallpaper(const QString& picturePath, WallpaperStyle style);

}  // namespace kv::marks
