# Win32 audio tests: the test program carries the game's resources (its sounds and song), and
# its sound cases run once more with a PulseAudio null sink whose monitor is recorded. Both
# builds run them; the 32-bit run skips itself (exit code 77) where 32-bit programs cannot start.
if(TARGET plimo_win_tests)
  target_sources(plimo_win_tests PRIVATE ${PLIMO_RES_OBJECT})
  add_dependencies(plimo_win_tests plimo_resources)
  add_test(NAME win_tests_pulse
           COMMAND ${CMAKE_SOURCE_DIR}/tests/wine/with-pulse.sh
                   --record ${CMAKE_BINARY_DIR}/pulse-monitor.raw --
                   ${CMAKE_SOURCE_DIR}/tests/wine/run-in-prefix.sh
                   $<TARGET_FILE:plimo_win_tests> --gtest_filter=SoundPulseTest.*)
  set_tests_properties(win_tests_pulse PROPERTIES LABELS wine TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
