# Tests of the Linux program's back ends other than SDL's (label linux): the settings file on real
# files, the system facts, the browser started through xdg-open, and the registration over libcurl
# against our server and against hostile ones on the loopback.

file(GLOB PLIMO_LINUX_SYSTEM_TEST_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/linux_system/*_test.cpp)
# The back ends of the Linux program, with the console's message boxes where it has no other yet.
add_executable(plimo_linux_system_tests ${PLIMO_LINUX_SYSTEM_TEST_SOURCES}
               ${CMAKE_SOURCE_DIR}/src/sys/null/message_box_null.cpp)
target_link_libraries(plimo_linux_system_tests PRIVATE plimo_core plimo_linux_system plimo_core
                                                       GTest::gtest GTest::gtest_main)
plimo_warnings(plimo_linux_system_tests)
# A settings file reached through the environment lands in the build folder, never in a home.
gtest_discover_tests(plimo_linux_system_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS linux TIMEOUT 120
                     ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/linux-test-config")

# One registration from the command line, over the Linux program's back ends, for the online test.
add_executable(plimo_online_probe ${CMAKE_SOURCE_DIR}/tests/linux_system/online_probe.cpp
               ${CMAKE_SOURCE_DIR}/src/sys/null/message_box_null.cpp)
target_link_libraries(plimo_online_probe PRIVATE plimo_core plimo_linux_system plimo_core)
plimo_warnings(plimo_online_probe)
# The server accepts its registrations as those of a known build.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(TARGET plimo_online_probe POST_BUILD
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/server/make_build_record.py
                           $<TARGET_FILE:plimo_online_probe> plimo-online-probe
                           ${CMAKE_BINARY_DIR}/online_probe_build.json
                   VERBATIM)

# The server's address is built in, so the case against our server takes turns with the Windows
# builds' online cases for the port; the hostile servers listen on ports of their own.
foreach(case RealServer HostileServers)
  add_test(NAME linux_online.${case}
           COMMAND ${Python3_EXECUTABLE} -m unittest -v test_online_native.${case}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/linux_system)
  set_tests_properties(linux_online.${case} PROPERTIES
    LABELS linux TIMEOUT 300
    SKIP_REGULAR_EXPRESSION "\\.\\.\\. skipped"
    ENVIRONMENT "PLIMO_PROBE=$<TARGET_FILE:plimo_online_probe>;PLIMO_PROBE_RECORD=${CMAKE_BINARY_DIR}/online_probe_build.json;PLIMO_BUILD_DIR=${CMAKE_BINARY_DIR};PLIMO_SCORE_HOST=${PLIMO_SCORE_HOST};PLIMO_HTTP_PORT=${PLIMO_HTTP_PORT}")
endforeach()
set_tests_properties(linux_online.RealServer PROPERTIES RESOURCE_LOCK plimo_http_port)

# The settings file's text is fuzzed with the other targets (tests/fuzz/settings_file_fuzz.cpp),
# over the one file of the Linux back ends it needs, instrumented with the target.
if(TARGET settings_file_fuzz)
  target_sources(settings_file_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src/sys/linux/settings_format.cpp)
endif()
