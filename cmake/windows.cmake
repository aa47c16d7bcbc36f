# The Windows builds: the Win32 layer, the resources, the game and the tests that run under Wine.

# Assets are made by the native tools (build/native/assets); the Windows builds embed them.
set(PLIMO_ASSET_DIR "${CMAKE_SOURCE_DIR}/build/native/assets" CACHE PATH
    "Folder of the generated assets (output of the native build's 'assets' target)")

add_library(plimo_win32 STATIC ${PLIMO_WIN32_SOURCES})
target_link_libraries(plimo_win32 PUBLIC plimo_core winmm gdi32 user32 dsound ole32 shell32 advapi32)
plimo_warnings(plimo_win32)
set(PLIMO_PLATFORM_LIBRARY plimo_win32)

set(PLIMO_STATIC_LINK -static -static-libgcc -static-libstdc++)

# Resource script: resources/plimo.rc includes one script per asset group; files named in it are
# found in resources/ and in the asset folder.
file(GLOB PLIMO_RC_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.rc ${CMAKE_SOURCE_DIR}/resources/*.h)
# The version information takes the project's version from a header written here.
set(PLIMO_RES_OBJECT ${CMAKE_BINARY_DIR}/plimo_res.o)
configure_file(${CMAKE_SOURCE_DIR}/resources/plimo_version.h.in
               ${CMAKE_BINARY_DIR}/generated/plimo_version.h @ONLY)
add_custom_command(
  OUTPUT ${PLIMO_RES_OBJECT}
  COMMAND ${CMAKE_RC_COMPILER} -I ${CMAKE_SOURCE_DIR}/resources -I ${PLIMO_ASSET_DIR}
          -I ${CMAKE_BINARY_DIR}/generated
          -i ${CMAKE_SOURCE_DIR}/resources/plimo.rc -o ${PLIMO_RES_OBJECT}
  DEPENDS ${PLIMO_RC_SCRIPTS} ${PLIMO_ASSET_DIR}/assets.stamp
          ${CMAKE_BINARY_DIR}/generated/plimo_version.h
  COMMENT "Compiling the resources")
add_custom_target(plimo_resources DEPENDS ${PLIMO_RES_OBJECT})

add_executable(plimo WIN32 ${PLIMO_MAIN_SOURCE} ${PLIMO_RES_OBJECT})
add_dependencies(plimo plimo_resources)
plimo_link_platform(plimo)
target_link_libraries(plimo PRIVATE plimo_build_identity ${PLIMO_STATIC_LINK})
plimo_warnings(plimo)

# The competition server accepts registrations from the programs it knows: each link writes the
# program's byte count and CRC-32 beside it, where the server looks for accepted builds.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(TARGET plimo POST_BUILD
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/server/make_build_record.py
                           $<TARGET_FILE:plimo> plimo-${CMAKE_SYSTEM_PROCESSOR}
                           ${CMAKE_BINARY_DIR}/accepted_build.json
                   VERBATIM)

# GoogleTest built with the MinGW toolchain, for the Win32 tests.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

include(${CMAKE_SOURCE_DIR}/tests/win/tests.cmake)
include(${CMAKE_SOURCE_DIR}/tests/wine/audio.cmake)
include(${CMAKE_SOURCE_DIR}/tests/wine/probe.cmake)
include(${CMAKE_SOURCE_DIR}/tests/wine/replay.cmake)
include(${CMAKE_SOURCE_DIR}/tests/e2e/tests.cmake)

# The executable itself: word size, GUI subsystem, no MinGW runtime DLLs.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(PLIMO_EXE_BITS 64)
else()
  set(PLIMO_EXE_BITS 32)
endif()
add_test(NAME exe_is_static_gui_pe
         COMMAND ${CMAKE_SOURCE_DIR}/tests/check_exe.sh $<TARGET_FILE:plimo> ${PLIMO_EXE_BITS})
set_tests_properties(exe_is_static_gui_pe PROPERTIES LABELS pe)
