# i686-w64-mingw32: the shipped 32-bit game.
set(PLIMO_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
