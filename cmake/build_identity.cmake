# The build's identity and version (src/game/build_identity.h); every replay carries the identity.
# A small library of one source written at build time from the sources, the generated assets and
# the project's version. It is linked into the programs that record or play games. The core cannot
# depend on it, since the asset tools that make the assets link the core.
if(TARGET assets)
  # Made by this build's asset tools.
  set(PLIMO_IDENTITY_ASSETS ${CMAKE_BINARY_DIR}/assets)
else()
  # The assets the native build made, which these programs embed.
  set(PLIMO_IDENTITY_ASSETS ${PLIMO_ASSET_DIR})
endif()
file(GLOB_RECURSE PLIMO_IDENTITY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*
     ${CMAKE_SOURCE_DIR}/cmake/*)
set(PLIMO_IDENTITY_CPP ${CMAKE_BINARY_DIR}/generated/build_identity.cpp)
add_custom_command(
  OUTPUT ${PLIMO_IDENTITY_CPP} ${PLIMO_IDENTITY_TEXT}
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DASSETS=${PLIMO_IDENTITY_ASSETS}
          -DVERSION=${PROJECT_VERSION}
          -DOUT=${PLIMO_IDENTITY_CPP} -DTEXT=${PLIMO_IDENTITY_TEXT}
          -P ${CMAKE_SOURCE_DIR}/cmake/write_build_identity.cmake
  DEPENDS ${PLIMO_IDENTITY_SOURCES} ${PLIMO_IDENTITY_ASSETS}/assets.stamp
  COMMENT "Computing the build identity")
add_library(plimo_build_identity STATIC ${PLIMO_IDENTITY_CPP})
target_include_directories(plimo_build_identity PRIVATE ${CMAKE_SOURCE_DIR}/src)
plimo_warnings(plimo_build_identity)
if(TARGET assets)
  add_dependencies(plimo_build_identity assets)
endif()
