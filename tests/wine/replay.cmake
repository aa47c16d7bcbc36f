# The Windows program plays replays to the same summary as the headless runner: the bot's games,
# recorded by the native build's runner, played by the program's replay switch under Wine (the
# loader of its word size) and by the runner. The 32-bit run skips itself (exit code 77) where
# 32-bit programs cannot start.
set(PLIMO_REPLAY_RUNNER "${CMAKE_SOURCE_DIR}/build/native/plimo_headless" CACHE FILEPATH
    "The headless runner that records the replays the Windows program plays (native build)")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME replay_matches_runner
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/game/replay_across.py
                 --record ${PLIMO_REPLAY_RUNNER} --windows $<TARGET_FILE:plimo>)
set_tests_properties(replay_matches_runner PROPERTIES LABELS wine TIMEOUT 600 SKIP_RETURN_CODE 77)
