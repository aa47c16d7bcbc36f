# Win32 tests: GoogleTest programs of the Win32 layer, run in both Windows builds, each under the
# loader of its word size with a fresh prefix (tests/wine/run-in-prefix.sh). Where the kernel
# cannot start 32-bit programs the 32-bit runs report themselves skipped (exit code 77).
file(GLOB PLIMO_WIN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/*.cpp)
if(PLIMO_WIN_TEST_SOURCES)
  # Palette bitmaps are written with the asset tools' own writer.
  add_executable(plimo_win_tests ${PLIMO_WIN_TEST_SOURCES}
                 ${CMAKE_SOURCE_DIR}/tools/images/palette_bitmap.cpp)
  plimo_link_platform(plimo_win_tests)
  target_link_libraries(plimo_win_tests PRIVATE gtest gtest_main ${PLIMO_STATIC_LINK})
  target_include_directories(plimo_win_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
  plimo_warnings(plimo_win_tests)
  # A WinInet that lacks most of its functions, in a folder of its own with a copy of the tests
  # under another name, which the HTTP back end's case starts as a child told to load it.
  add_library(fake_wininet SHARED ${CMAKE_SOURCE_DIR}/tests/win/fake_wininet/wininet.cpp)
  set_target_properties(fake_wininet PROPERTIES PREFIX "" OUTPUT_NAME wininet
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fake-wininet)
  # Undecorated export names, as the real library has them in the 32-bit build too.
  target_link_options(fake_wininet PRIVATE -Wl,--kill-at ${PLIMO_STATIC_LINK})
  plimo_warnings(fake_wininet)
  add_dependencies(plimo_win_tests fake_wininet)
  add_custom_command(TARGET plimo_win_tests POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:plimo_win_tests>
                             ${CMAKE_BINARY_DIR}/fake-wininet/wininet_probe.exe)
  add_test(NAME win_tests
           COMMAND ${CMAKE_SOURCE_DIR}/tests/wine/run-in-prefix.sh $<TARGET_FILE:plimo_win_tests>)
  set_tests_properties(win_tests PROPERTIES LABELS wine TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()

# A function pointer from GetProcAddress without its calling convention must not compile in the
# 32-bit build: the compiler is asked for the file and has to answer with our message.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  get_target_property(PLIMO_CORE_INCLUDES plimo_core INCLUDE_DIRECTORIES)
  list(TRANSFORM PLIMO_CORE_INCLUDES PREPEND "-I")
  add_test(NAME proc_address_refuses_a_pointer_without_winapi
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -fsyntax-only ${PLIMO_CORE_INCLUDES}
                   ${CMAKE_SOURCE_DIR}/tests/win/compile_fail/proc_address_without_winapi.cc)
  set_tests_properties(proc_address_refuses_a_pointer_without_winapi PROPERTIES
    LABELS pe PASS_REGULAR_EXPRESSION "declare the function pointer type with WINAPI")
endif()
