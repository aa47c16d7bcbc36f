# The Linux program: the core over SDL2 (window, keys, sound), the shell drawn in the window, and
# its resources compiled in, so build/linux/plimo runs from anywhere. Included by the native
# configuration (with its sanitizers, for the tests) and by the program-only configuration
# (build/linux, optimised).

find_package(SDL2 QUIET)
# Debian's FluidSynth CMake package insists on the fluidsynth program too; the header and the
# library are all the game needs.
find_path(PLIMO_FLUIDSYNTH_INCLUDE fluidsynth.h)
find_library(PLIMO_FLUIDSYNTH_LIBRARY fluidsynth)
if(NOT SDL2_FOUND OR NOT TARGET plimo_linux_system OR NOT PLIMO_FLUIDSYNTH_INCLUDE OR
   NOT PLIMO_FLUIDSYNTH_LIBRARY)
  if(PLIMO_PROGRAM_ONLY)
    message(FATAL_ERROR "the Linux program needs SDL2 and FluidSynth (Debian's libsdl2-dev, libfluidsynth-dev)")
  endif()
  message(STATUS "SDL2 or FluidSynth not found: the Linux program is not built")
  return()
endif()
find_package(Threads REQUIRED)

if(PLIMO_PROGRAM_ONLY AND PLIMO_ASSET_DIR)
  set(PLIMO_LINUX_ASSETS ${PLIMO_ASSET_DIR})
  set(PLIMO_LINUX_ASSET_STAMP ${PLIMO_ASSET_DIR}/assets.stamp)
else()
  # Made by the asset tools of this build (tools/CMakeLists.txt).
  set(PLIMO_LINUX_ASSETS ${CMAKE_BINARY_DIR}/assets)
  set(PLIMO_LINUX_ASSET_STAMP ${CMAKE_BINARY_DIR}/assets/assets.stamp)
endif()

# The same resource files the Windows program's resource script embeds, as a table in the program.
include(${CMAKE_SOURCE_DIR}/cmake/embedded_resources.cmake)
plimo_embedded_resource_table(PLIMO_EMBEDDED_TABLE ${PLIMO_LINUX_ASSETS} ${PLIMO_LINUX_ASSET_STAMP})

# Back ends of the null layer that need nothing of the system: palettes parsed from the palette
# bitmaps, menus and push buttons kept in memory (the drawn shell shows them), and the console's
# message boxes, until the program puts its drawn ones in place once its window exists.
set(PLIMO_LINUX_FROM_NULL palette_device_null menu_bar_null push_button_null message_box_null)
set(PLIMO_LINUX_NULL_SOURCES)
foreach(name ${PLIMO_LINUX_FROM_NULL})
  list(APPEND PLIMO_LINUX_NULL_SOURCES ${CMAKE_SOURCE_DIR}/src/sys/null/${name}.cpp)
endforeach()

add_library(plimo_linux STATIC ${PLIMO_SDL_SOURCES} ${PLIMO_EMBEDDED_SOURCES} ${PLIMO_DRAWN_SOURCES}
                               ${PLIMO_LINUX_NULL_SOURCES} ${PLIMO_EMBEDDED_TABLE})
target_include_directories(plimo_linux PRIVATE ${PLIMO_FLUIDSYNTH_INCLUDE})
target_link_libraries(plimo_linux PUBLIC plimo_core plimo_linux_system plimo_build_identity SDL2::SDL2
                                         ${PLIMO_FLUIDSYNTH_LIBRARY} Threads::Threads)
plimo_warnings(plimo_linux)

add_executable(plimo ${PLIMO_SDL_MAIN_SOURCE})
target_link_libraries(plimo PRIVATE plimo_core plimo_linux plimo_core plimo_linux)
set_target_properties(plimo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
if(TARGET assets)
  add_dependencies(plimo_linux assets)
endif()
plimo_warnings(plimo)

# The competition server accepts registrations from the programs it knows, as from the Windows
# builds (cmake/windows.cmake): each link writes the program's byte count and CRC-32 beside it.
add_custom_command(TARGET plimo POST_BUILD
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/server/make_build_record.py
                           $<TARGET_FILE:plimo> plimo-linux-${CMAKE_SYSTEM_PROCESSOR}
                           ${CMAKE_BINARY_DIR}/accepted_build.json
                   VERBATIM)

if(NOT PLIMO_PROGRAM_ONLY)
  include(${CMAKE_SOURCE_DIR}/tests/linux/tests.cmake)
endif()

# `cmake --install`: the program, its desktop entry and its icon where desktops look for them, its
# AppStream entry for software centres and its manual page, these two with the project's version
# and the date of its sources (SOURCE_DATE_EPOCH, which the Debian package sets from the last
# commit, else today).
include(GNUInstallDirs)
install(TARGETS plimo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/plimo-adventures.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48)
  install(FILES ${PLIMO_LINUX_ASSETS}/icon_341_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME plimo-adventures.png)
endforeach()
string(TIMESTAMP PLIMO_RELEASE_DATE "%Y-%m-%d" UTC)
set(PLIMO_METAINFO example.nimbari.plimo_adventures.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/resources/linux/${PLIMO_METAINFO}.in
               ${CMAKE_BINARY_DIR}/${PLIMO_METAINFO} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/linux/plimo.6.in ${CMAKE_BINARY_DIR}/plimo.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${PLIMO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/plimo.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The sound back ends' tests (label linux): the mixer, the conversion and the MIDI stream's
# bookkeeping driven by hand without a device, and the real device heard on a PulseAudio null sink.
if(NOT PLIMO_PROGRAM_ONLY)
  set(PLIMO_SOUND_TEST_ASAN)
  if(PLIMO_SANITIZE)
    set(PLIMO_SOUND_TEST_ASAN "ASAN_OPTIONS=detect_leaks=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/sound/lsan-suppressions.txt")
  endif()
  file(GLOB PLIMO_SOUND_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/sound/*.cpp)
  add_executable(plimo_sound_tests ${PLIMO_SOUND_TEST_SOURCES})
  target_link_libraries(plimo_sound_tests PRIVATE plimo_core plimo_linux plimo_core plimo_linux
                                                  GTest::gtest GTest::gtest_main)
  target_include_directories(plimo_sound_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(plimo_sound_tests PRIVATE PLIMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  plimo_warnings(plimo_sound_tests)
  gtest_discover_tests(plimo_sound_tests DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS linux ${PLIMO_UNIT_TEST_ENV})
  # Each run opens the device its own way, so each is a process of its own.
  set(with_pulse ${CMAKE_SOURCE_DIR}/tests/wine/with-pulse.sh --record)
  add_test(NAME sound_tests_pulse
           COMMAND ${with_pulse} ${CMAKE_BINARY_DIR}/sound-pulse-monitor.raw --
                   $<TARGET_FILE:plimo_sound_tests> --gtest_filter=SoundPulseTest.*:MusicPulseTest.*)
  add_test(NAME sound_tests_pulse_headroom
           COMMAND ${with_pulse} ${CMAKE_BINARY_DIR}/sound-pulse-headroom.raw --channels 2 --
                   $<TARGET_FILE:plimo_sound_tests> --gtest_filter=MixPulseTest.*)
  add_test(NAME sound_tests_pulse_no_font
           COMMAND ${with_pulse} ${CMAKE_BINARY_DIR}/sound-pulse-no-font.raw --
                   $<TARGET_FILE:plimo_sound_tests> --gtest_filter=NoSoundFontPulseTest.*)
  add_test(NAME sound_tests_no_device
           COMMAND $<TARGET_FILE:plimo_sound_tests> --gtest_filter=NoAudioDeviceTest.*)
  set_tests_properties(sound_tests_pulse sound_tests_pulse_headroom sound_tests_pulse_no_font
                       sound_tests_no_device PROPERTIES LABELS linux TIMEOUT 120)
  set_tests_properties(sound_tests_pulse_no_font PROPERTIES
                       ENVIRONMENT "PLIMO_SOUNDFONT=/nonexistent/plimo-test.sf2;${PLIMO_SOUND_TEST_ASAN}")
  set_tests_properties(sound_tests_no_device PROPERTIES
                       ENVIRONMENT "SDL_AUDIODRIVER=none;${PLIMO_SOUND_TEST_ASAN}")
  set_tests_properties(sound_tests_pulse sound_tests_pulse_headroom
                       PROPERTIES ENVIRONMENT "${PLIMO_SOUND_TEST_ASAN}")
endif()
