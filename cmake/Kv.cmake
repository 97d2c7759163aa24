# Shared build helpers: the staged program folder and test/benchmark/fuzzer targets.
#
# The staged folder in the build tree has the installed layout, so the player runs in place:
#   stage/bin/korvanedvd
#   stage/<libdir>/korvanedvd/KVCodecs/   (GStreamer plugins of our own)
#   stage/share/korvanedvd/               (Skins/, line lists, languages, help)
#   stage/share/applications, icons/hicolor, metainfo, mime/packages  (the desktop's files)

set(KV_STAGE_DIR "${CMAKE_BINARY_DIR}/stage")
set(KV_STAGE_BIN_DIR "${KV_STAGE_DIR}/${CMAKE_INSTALL_BINDIR}")
set(KV_CODEC_SUBDIR "${CMAKE_INSTALL_LIBDIR}/korvanedvd/KVCodecs")
set(KV_DATA_SUBDIR "${CMAKE_INSTALL_DATADIR}/korvanedvd")
set(KV_STAGE_CODEC_DIR "${KV_STAGE_DIR}/${KV_CODEC_SUBDIR}")
set(KV_STAGE_DATA_DIR "${KV_STAGE_DIR}/${KV_DATA_SUBDIR}")
file(MAKE_DIRECTORY "${KV_STAGE_BIN_DIR}" "${KV_STAGE_CODEC_DIR}" "${KV_STAGE_DATA_DIR}")

add_custom_target(kv_stage_data ALL)

# kv_stage_program(target): the player executable, staged and installed into bin.
function(kv_stage_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KV_STAGE_BIN_DIR}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# kv_stage_codec(target): a GStreamer plugin of ours, staged and installed into the codec folder.
function(kv_stage_codec target)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${KV_STAGE_CODEC_DIR}"
    PREFIX "lib")
  install(TARGETS ${target} LIBRARY DESTINATION ${KV_CODEC_SUBDIR})
endfunction()

# kv_stage_data(DEST subdir FILES f...): shipped read-only files, copied into the staged data
# folder at build time and installed into the same place.
function(kv_stage_data)
  cmake_parse_arguments(ARG "" "DEST" "FILES" ${ARGN})
  _kv_stage_files("${KV_STAGE_DATA_DIR}" "${KV_DATA_SUBDIR}" "${ARG_DEST}" ${ARG_FILES})
endfunction()

# kv_stage_share(DEST subdir FILES f...): the desktop's files (desktop entry, icons, metainfo,
# MIME package), copied into stage/share/<subdir> at build time and installed into
# <prefix>/share/<subdir>.
function(kv_stage_share)
  cmake_parse_arguments(ARG "" "DEST" "FILES" ${ARGN})
  _kv_stage_files("${KV_STAGE_DIR}/${CMAKE_INSTALL_DATADIR}" "${CMAKE_INSTALL_DATADIR}"
                  "${ARG_DEST}" ${ARG_FILES})
endfunction()

function(_kv_stage_files stage_root install_root subdir)
  set(ARG_FILES ${ARGN})
  set(ARG_DEST "${subdir}")
  set(dest "${stage_root}")
  set(install_dest "${install_root}")
  if(ARG_DEST)
    set(dest "${dest}/${ARG_DEST}")
    set(install_dest "${install_dest}/${ARG_DEST}")
  endif()
  set(outputs)
  foreach(f IN LISTS ARG_FILES)
    get_filename_component(abs "${f}" ABSOLUTE)
    get_filename_component(name "${f}" NAME)
    add_custom_command(OUTPUT "${dest}/${name}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dest}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${abs}" "${dest}/${name}"
      DEPENDS "${abs}" VERBATIM)
    list(APPEND outputs "${dest}/${name}")
    install(FILES "${abs}" DESTINATION "${install_dest}")
  endforeach()
  string(MD5 tag "${dest};${ARG_FILES}")
  add_custom_target(kv_stage_${tag} DEPENDS ${outputs})
  add_dependencies(kv_stage_data kv_stage_${tag})
endfunction()

# kv_add_test(name LABEL area SOURCES ... [LIBS ...] [TIMEOUT s] [ENV ...])
# One GoogleTest executable, one ctest entry, labelled after its src folder. Every test runs
# offscreen, with its own empty XDG folders (see tests/support/TestMain.cpp).
function(kv_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT KV_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kv_test_support ${ARG_LIBS})
  add_dependencies(${name} kv_stage_data)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${ARG_LABEL}"
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KORVANEDVD_ROOT=${KV_STAGE_DIR};GST_REGISTRY_FORK=no;${ARG_ENV}")
endfunction()

# kv_add_benchmark(name SOURCES ... [LIBS ...]): a Google Benchmark executable (not run by ctest).
function(kv_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT KV_BUILD_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main ${ARG_LIBS})
  # Header-only test helpers (support/GuiTest.h) are shared with the tests.
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
endfunction()

# kv_add_fuzzer(name SOURCES ... [LIBS ...]): a libFuzzer target, built only in a clang tree
# configured with -DKV_BUILD_FUZZERS=ON (see README, "Fuzzing").
function(kv_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT KV_BUILD_FUZZERS OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# The layers: a target of the player core (anything under src/ outside a widgets/ folder and
# the program folder src/app) must not reach Qt Widgets, directly or through what it links.
# Run once every target exists; configuring fails on a target that does.
function(_kv_reaches_widgets target result)
  get_property(known GLOBAL PROPERTY _KV_WIDGETS_${target} SET)
  if(known)
    get_property(value GLOBAL PROPERTY _KV_WIDGETS_${target})
    set(${result} "${value}" PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY _KV_WIDGETS_${target} "")  # stops cycles
  set(found "")
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link STREQUAL "Qt6::Widgets")
      set(found "${target}")
      break()
    endif()
    if(TARGET "${link}")
      get_target_property(imported "${link}" IMPORTED)
      if(NOT imported)
        _kv_reaches_widgets("${link}" through)
        if(through)
          set(found "${target} -> ${through}")
          break()
        endif()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _KV_WIDGETS_${target} "${found}")
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

function(_kv_targets_under dir result)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _kv_targets_under("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(kv_check_layers)
  _kv_targets_under("${PROJECT_SOURCE_DIR}/src" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "LIBRARY$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/src" "${dir}")
    if(rel MATCHES "(^|/)widgets(/|$)" OR rel MATCHES "^app(/|$)")
      continue()
    endif()
    _kv_reaches_widgets(${target} path)
    if(path)
      message(FATAL_ERROR "${target} (src/${rel}) is part of the player core but reaches Qt Widgets: "
                          "${path} -> Qt6::Widgets. Widgets code belongs in a widgets/ folder.")
    endif()
  endforeach()
endfunction()
