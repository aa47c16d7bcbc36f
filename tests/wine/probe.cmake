# The 32-bit probe: a tiny console program whose run under the 32-bit loader tells whether this
# machine runs the shipped program at all (tests/wine/probe-wine32.sh; scripts/test.sh asks it
# before the 32-bit runs).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  add_executable(wine_probe ${CMAKE_SOURCE_DIR}/tests/wine/wine_probe.cpp)
  target_link_libraries(wine_probe PRIVATE ${PLIMO_STATIC_LINK})
  plimo_warnings(wine_probe)
  add_test(NAME wine32_probe
           COMMAND ${CMAKE_SOURCE_DIR}/tests/wine/probe-wine32.sh $<TARGET_FILE:wine_probe>)
  set_tests_properties(wine32_probe PROPERTIES LABELS wine TIMEOUT 120 SKIP_RETURN_CODE 77)
endif()
