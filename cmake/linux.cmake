# The Linux program: the core over SDL2 (window, keys, sound), the shell drawn in the window, and
# its resources compiled in, so build/linux/plimo runs from anywhere. Included by the native
# configuration (with its sanitizers, for the tests) and by the program-only configuration
# (build/linux, optimised).

find_package(SDL2 QUIET)
if(NOT SDL2_FOUND OR NOT TARGET plimo_linux_system)
  if(PLIMO_PROGRAM_ONLY)
    message(FATAL_ERROR "the Linux program needs SDL2 (Debian's libsdl2-dev)")
  endif()
  message(STATUS "SDL2 not found: the Linux program is not built")
  return()
endif()

if(PLIMO_PROGRAM_ONLY)
  set(PLIMO_ASSET_DIR "${CMAKE_SOURCE_DIR}/build/native/assets" CACHE PATH
      "Folder of the generated assets (output of the native build's 'assets' target)")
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
# bitmaps, menus and push buttons kept in memory (the drawn shell shows them). The rest are still
# silent stand-ins until the Linux back ends replace them.
set(PLIMO_LINUX_FROM_NULL palette_device_null menu_bar_null push_button_null sound_output_null
                          midi_stream_null message_box_null)
set(PLIMO_LINUX_NULL_SOURCES)
foreach(name ${PLIMO_LINUX_FROM_NULL})
  list(APPEND PLIMO_LINUX_NULL_SOURCES ${CMAKE_SOURCE_DIR}/src/sys/null/${name}.cpp)
endforeach()

add_library(plimo_linux STATIC ${PLIMO_SDL_SOURCES} ${PLIMO_EMBEDDED_SOURCES} ${PLIMO_DRAWN_SOURCES}
                               ${PLIMO_LINUX_NULL_SOURCES} ${PLIMO_EMBEDDED_TABLE})
target_link_libraries(plimo_linux PUBLIC plimo_core plimo_linux_system SDL2::SDL2)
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

# `cmake --install`: the program, its desktop entry and its icon where desktops look for them.
include(GNUInstallDirs)
install(TARGETS plimo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/plimo-adventures.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48)
  install(FILES ${PLIMO_LINUX_ASSETS}/icon_341_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME plimo-adventures.png)
endforeach()
