# Win32 tests: GoogleTest programs of the Win32 layer, run under wine64 with a fresh prefix each.
file(GLOB PLIMO_WIN_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win/*.cpp)
if(PLIMO_WIN_TEST_SOURCES)
  # Palette bitmaps are written with the asset tools' own writer.
  add_executable(plimo_win_tests ${PLIMO_WIN_TEST_SOURCES}
                 ${CMAKE_SOURCE_DIR}/tools/images/palette_bitmap.cpp)
  plimo_link_platform(plimo_win_tests)
  target_link_libraries(plimo_win_tests PRIVATE gtest gtest_main ${PLIMO_STATIC_LINK})
  target_include_directories(plimo_win_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
  plimo_warnings(plimo_win_tests)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    add_test(NAME win_tests
             COMMAND ${CMAKE_SOURCE_DIR}/tests/wine/run-in-prefix.sh $<TARGET_FILE:plimo_win_tests>)
    set_tests_properties(win_tests PROPERTIES LABELS wine TIMEOUT 300)
  endif()
endif()
