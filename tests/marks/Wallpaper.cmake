# The desktop wallpaper: desktop detection, the Plasma script, Xfce's backdrops, Plasma and Xfce
# against stand-in services on the real session bus, and GSettings for real on its memory
# backend with schemas compiled into the test's sandbox (the test reads them back through GIO).
pkg_check_modules(KV_GIO REQUIRED IMPORTED_TARGET gio-2.0)
kv_add_test(kv_marks_wallpaper_tests LABEL marks SOURCES WallpaperTest.cpp
  LIBS kv_marks_wallpaper PkgConfig::KV_GIO Qt6::DBus)
if(TARGET kv_marks_wallpaper_tests)
  set_target_properties(kv_marks_wallpaper_tests PROPERTIES AUTOMOC ON)
endif()
