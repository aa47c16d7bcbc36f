# End-to-end tests: the real game and our driver program in a Wine desktop (win64 build only).
add_executable(e2e_driver ${CMAKE_SOURCE_DIR}/tests/e2e/driver.cpp)
target_link_libraries(e2e_driver PRIVATE user32 advapi32 ${PLIMO_STATIC_LINK})
plimo_warnings(e2e_driver)

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(GLOB PLIMO_E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/test_*.py)
  foreach(test_file ${PLIMO_E2E_TESTS})
    get_filename_component(name ${test_file} NAME_WE)
    add_test(NAME e2e_${name}
             COMMAND ${Python3_EXECUTABLE} -m unittest -v ${name}
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/e2e)
    set_tests_properties(e2e_${name} PROPERTIES
      LABELS e2e TIMEOUT 600
      ENVIRONMENT "PLIMO_GAME_EXE=$<TARGET_FILE:plimo>;PLIMO_DRIVER_EXE=$<TARGET_FILE:e2e_driver>;PLIMO_ARTEFACTS=${CMAKE_BINARY_DIR}/artefacts;PLIMO_ASSETS=${PLIMO_ASSET_DIR}")
  endforeach()
endif()
