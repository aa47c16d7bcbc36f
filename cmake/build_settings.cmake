# Settings of the build that the program carries, written into generated/build_settings.h.
# Defaults live under the reserved .example domain; the online tests point them at 127.0.0.1.
set(PLIMO_SCORE_HOST "scores.nimbari.example" CACHE STRING "Host name of the competition score server")
set(PLIMO_WEB_HOST "www.nimbari.example" CACHE STRING "Host name of the maker's web pages")
set(PLIMO_REDIRECT_HOST "go.nimbari.example" CACHE STRING "Host name of the maker's redirect pages")
set(PLIMO_HTTP_PORT "80" CACHE STRING "TCP port of the score server and the web pages")
set(PLIMO_SCRAMBLE_KEY "0x3a,0x91,0x5c,0x07,0xe4,0x28,0xb6,0x6d" CACHE STRING
    "The 8 bytes that scramble the registration fields, as a C initialiser list")
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_settings.h.in ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)
