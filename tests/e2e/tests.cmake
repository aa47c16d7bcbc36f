# End-to-end tests: the real game and our driver program in a Wine desktop, one ctest test per
# case (listed by tests/e2e/cases.py). The shipped 32-bit build runs every case. In the 64-bit
# build the cases not marked @bitness_sensitive carry the label shipped_only: scripts/test.sh
# leaves them to the 32-bit run, and runs them here only where 32-bit programs cannot start.
# The driver is the 64-bit program in both: the 32-bit configuration takes it from the 64-bit
# build folder.
add_executable(e2e_driver ${CMAKE_SOURCE_DIR}/tests/e2e/driver.cpp)
target_link_libraries(e2e_driver PRIVATE user32 advapi32 ${PLIMO_STATIC_LINK})
plimo_warnings(e2e_driver)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  set(PLIMO_E2E_DRIVER "${CMAKE_SOURCE_DIR}/build/win64/e2e_driver.exe" CACHE FILEPATH
      "The 64-bit driver program of the end-to-end tests (built by the win64 configuration)")
  set(PLIMO_E2E_DRIVER_EXE ${PLIMO_E2E_DRIVER})
else()
  set(PLIMO_E2E_DRIVER_EXE $<TARGET_FILE:e2e_driver>)
endif()

# The case list is read at configure time; editing a test file configures again.
file(GLOB PLIMO_E2E_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PLIMO_E2E_FILES})
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/cases.py
  OUTPUT_VARIABLE PLIMO_E2E_CASES RESULT_VARIABLE PLIMO_E2E_LIST_STATUS
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT PLIMO_E2E_LIST_STATUS EQUAL 0 OR NOT PLIMO_E2E_CASES)
  message(FATAL_ERROR "tests/e2e/cases.py could not list the end-to-end cases")
endif()
string(REPLACE "\n" ";" PLIMO_E2E_CASES "${PLIMO_E2E_CASES}")

foreach(line ${PLIMO_E2E_CASES})
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 case)
  list(GET fields 1 mark)
  set(labels e2e)
  if(mark STREQUAL "other" AND NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    list(APPEND labels shipped_only)
  endif()
  add_test(NAME e2e.${case}
           COMMAND ${Python3_EXECUTABLE} -m unittest -v ${case}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/e2e)
  set_tests_properties(e2e.${case} PROPERTIES
    LABELS "${labels}" TIMEOUT 300
    # A case that skips itself (no 32-bit emulation, no assets) is reported as skipped.
    SKIP_REGULAR_EXPRESSION "\\.\\.\\. skipped"
    ENVIRONMENT "PLIMO_GAME_EXE=$<TARGET_FILE:plimo>;PLIMO_DRIVER_EXE=${PLIMO_E2E_DRIVER_EXE};PLIMO_ARTEFACTS=${CMAKE_BINARY_DIR}/artefacts;PLIMO_ASSETS=${PLIMO_ASSET_DIR};PLIMO_BUILD_DIR=${CMAKE_BINARY_DIR};PLIMO_SCORE_HOST=${PLIMO_SCORE_HOST};PLIMO_HTTP_PORT=${PLIMO_HTTP_PORT}")
  # The game's server address is built in, so the online cases take turns with its port.
  if(case MATCHES "^test_online\\.")
    set_tests_properties(e2e.${case} PROPERTIES RESOURCE_LOCK plimo_http_port)
  endif()
endforeach()
