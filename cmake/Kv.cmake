# Shared build helpers: the staged program folder and test/benchmark/fuzzer targets.
#
# The staged folder in the build tree has the installed layout, so the player runs in place:
#   stage/bin/korvanedvd
#   stage/<libdir>/korvanedvd/KVCodecs/   (GStreamer plugins of our own)
#   stage/share/korvanedvd/               (Skins/, line lists, languages, help)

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
  set(dest "${KV_STAGE_DATA_DIR}")
  set(install_dest "${KV_DATA_SUBDIR}")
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
