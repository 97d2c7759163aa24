# The desktop wallpaper: each desktop's own setting, through GIO's GSettings and QtDBus.
pkg_check_modules(KV_GIO REQUIRED IMPORTED_TARGET gio-2.0)

add_library(kv_marks_wallpaper STATIC
  Wallpaper.cpp Wallpaper.h
  WallpaperScripts.cpp WallpaperScripts.h)
target_include_directories(kv_marks_wallpaper PUBLIC "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(kv_marks_wallpaper
  PUBLIC kv_platform Qt6::Core
  PRIVATE Qt6::DBus PkgConfig::KV_GIO)
