# End-to-end tests of the Linux program (the sanitizer build of this configuration) in a real
# window on a private Xvfb, driven with xdotool: one ctest test per case, listed by
# tests/linux/cases.py, label linux.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB PLIMO_LINUX_TEST_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/linux/*.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PLIMO_LINUX_TEST_FILES})
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/linux/cases.py
  OUTPUT_VARIABLE PLIMO_LINUX_CASES RESULT_VARIABLE PLIMO_LINUX_LIST_STATUS
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT PLIMO_LINUX_LIST_STATUS EQUAL 0)
  message(FATAL_ERROR "tests/linux/cases.py could not list the Linux program's cases")
endif()
string(REPLACE "\n" ";" PLIMO_LINUX_CASES "${PLIMO_LINUX_CASES}")
foreach(case ${PLIMO_LINUX_CASES})
  add_test(NAME linux.${case} COMMAND ${Python3_EXECUTABLE} -m unittest -v ${case}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/linux)
  set_tests_properties(linux.${case} PROPERTIES
    LABELS linux TIMEOUT 300
    ENVIRONMENT "PLIMO_LINUX_EXE=$<TARGET_FILE:plimo>;PLIMO_ASSETS=${CMAKE_BINARY_DIR}/assets;PLIMO_ARTEFACTS=${CMAKE_BINARY_DIR}/artefacts/linux;PLIMO_BUILD_DIR=${CMAKE_BINARY_DIR};PLIMO_SCORE_HOST=${PLIMO_SCORE_HOST};PLIMO_HTTP_PORT=${PLIMO_HTTP_PORT};PLIMO_HEADLESS=$<TARGET_FILE:plimo_headless>")
  # The server's address is built in, so the online cases take turns with its port.
  if(case MATCHES "online")
    set_tests_properties(linux.${case} PROPERTIES RESOURCE_LOCK plimo_http_port)
  endif()
endforeach()

add_test(NAME linux_install COMMAND ${CMAKE_SOURCE_DIR}/tests/linux/check_install.sh ${CMAKE_BINARY_DIR})
set_tests_properties(linux_install PROPERTIES LABELS linux)
