# The Linux program's back ends that need no SDL: the settings file, the system facts, the browser
# through xdg-open and HTTP over libcurl (src/sys/linux/*), with the POSIX helpers. The program
# links them (cmake/linux.cmake); the native configuration also tests them (tests/linux_system).

find_package(CURL QUIET)
if(NOT CURL_FOUND)
  if(PLIMO_PROGRAM_ONLY)
    message(FATAL_ERROR "the Linux program needs libcurl (Debian's libcurl4-openssl-dev)")
  endif()
  message(STATUS "libcurl not found: the Linux program and its back ends' tests are not built")
  return()
endif()

add_library(plimo_linux_system STATIC ${PLIMO_LINUX_SOURCES} ${PLIMO_POSIX_SOURCES})
target_link_libraries(plimo_linux_system PUBLIC plimo_core CURL::libcurl)
plimo_warnings(plimo_linux_system)

if(NOT PLIMO_PROGRAM_ONLY)
  include(${CMAKE_SOURCE_DIR}/tests/linux_system/tests.cmake)
endif()
