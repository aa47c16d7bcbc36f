# x86_64-w64-mingw32: the build run under wine64 on the development machines.
set(PLIMO_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
