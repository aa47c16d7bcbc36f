# Native unit tests, fuzz targets and benchmarks of the portable core.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB PLIMO_UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(plimo_unit_tests ${PLIMO_UNIT_TEST_SOURCES})
plimo_link_platform(plimo_unit_tests)
target_link_libraries(plimo_unit_tests PRIVATE plimo_build_identity plimo_png GTest::gtest
                                               GTest::gmock GTest::gtest_main)
target_compile_definitions(plimo_unit_tests PRIVATE
    PLIMO_ASSET_DIR="${CMAKE_BINARY_DIR}/assets" PLIMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PLIMO_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(plimo_unit_tests assets)
if(TARGET plimo_image_encoder)
  # The image encoder of the asset tools is tested together with the decoder it writes for.
  target_link_libraries(plimo_unit_tests PRIVATE plimo_image_encoder)
endif()
plimo_warnings(plimo_unit_tests)
# Leak detection is asked for explicitly, so an ASAN_OPTIONS left in the environment cannot turn
# it off: scene objects are freed only by their lists, and a leak there is a failure.
set(PLIMO_UNIT_TEST_ENV)
if(PLIMO_SANITIZE)
  set(PLIMO_UNIT_TEST_ENV ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
endif()
gtest_discover_tests(plimo_unit_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS native ${PLIMO_UNIT_TEST_ENV})

if(PLIMO_FUZZ)
  # The core and the null back ends (the folder resource reader, the palette bitmap parser, the
  # registry) are instrumented for coverage too: without it the fuzzer sees only its own target
  # file and mutates blind. The sanitizer runtime every native program then links provides the
  # coverage callbacks.
  if(PLIMO_SANITIZE)
    target_compile_options(plimo_core PRIVATE -fsanitize=fuzzer-no-link)
    target_compile_options(plimo_null PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  # Each fuzz target is one file with a small checked-in corpus in tests/fuzz/corpus/<target>; the
  # default test run gives each a short smoke run that starts from it.
  file(GLOB PLIMO_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
  foreach(src ${PLIMO_FUZZ_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    plimo_link_platform(${name})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    plimo_warnings(${name})
    set(seeds)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
      set(seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
    endif()
    # New inputs go to the build folder's corpus; the checked-in corpus is only read.
    add_test(NAME ${name}_smoke
             COMMAND ${name} -max_total_time=8 -print_final_stats=0
                     ${CMAKE_BINARY_DIR}/fuzz-corpus/${name} ${seeds})
    set_tests_properties(${name}_smoke PROPERTIES LABELS fuzz)
    add_custom_command(TARGET ${name} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  endforeach()
endif()

if(PLIMO_BENCH)
  find_package(benchmark REQUIRED)
  find_package(SDL2 QUIET)
  file(GLOB PLIMO_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/bench/*.cpp)
  add_executable(plimo_bench ${PLIMO_BENCH_SOURCES})
  plimo_link_platform(plimo_bench)
  # The real game runs in the benchmarks through the headless runner's session.
  target_link_libraries(plimo_bench PRIVATE plimo_headless_session benchmark::benchmark
                                            benchmark::benchmark_main)
  if(SDL2_FOUND)
    target_link_libraries(plimo_bench PRIVATE SDL2::SDL2)
    target_compile_definitions(plimo_bench PRIVATE PLIMO_HAVE_SDL2=1)
  endif()
  target_compile_definitions(plimo_bench PRIVATE PLIMO_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
  add_dependencies(plimo_bench assets)
  plimo_warnings(plimo_bench)
endif()

# The layers of src/: no file includes from a layer above its own.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layers COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-layers.py
                             ${CMAKE_SOURCE_DIR}/src)
set_tests_properties(layers PROPERTIES LABELS native)

# The game played through the headless session, as the runner plays it.
file(GLOB PLIMO_GAME_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/game/*.cpp)
add_executable(plimo_game_tests ${PLIMO_GAME_TEST_SOURCES})
target_link_libraries(plimo_game_tests PRIVATE plimo_headless_session GTest::gtest
                                               GTest::gtest_main)
plimo_link_platform(plimo_game_tests)
target_link_libraries(plimo_game_tests PRIVATE plimo_build_identity)
target_compile_definitions(plimo_game_tests PRIVATE PLIMO_ASSET_DIR="${CMAKE_BINARY_DIR}/assets")
add_dependencies(plimo_game_tests assets)
plimo_warnings(plimo_game_tests)
gtest_discover_tests(plimo_game_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS native ${PLIMO_UNIT_TEST_ENV})
add_test(NAME runner_replays_identically
         COMMAND ${CMAKE_SOURCE_DIR}/tests/game/replay_runs.sh $<TARGET_FILE:plimo_headless>)
add_test(NAME runner_layout_pictures
         COMMAND ${CMAKE_SOURCE_DIR}/tests/game/layout_pictures.sh $<TARGET_FILE:plimo_headless>
                 ${CMAKE_BINARY_DIR}/contact-sheets)
set_tests_properties(runner_replays_identically runner_layout_pictures PROPERTIES LABELS native)
add_test(NAME runner_command_line COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/game/test_runner.py)
set_tests_properties(runner_command_line PROPERTIES LABELS native
                     ENVIRONMENT "PLIMO_HEADLESS=$<TARGET_FILE:plimo_headless>")
