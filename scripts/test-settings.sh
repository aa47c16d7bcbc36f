# Sourced by scripts/build.sh and scripts/package.sh: the build settings of a test build, whose
# online services talk to the competition server that the tests start on the loopback
# (tests/e2e/test_online.py, tests/linux_system/test_online_native.py, tests/package). The
# shipped defaults in cmake/build_settings.cmake stay under the reserved .example domain.
PLIMO_TEST_PORT=28725
online_test_settings=(-DPLIMO_SCORE_HOST=127.0.0.1 -DPLIMO_WEB_HOST=127.0.0.1
  -DPLIMO_REDIRECT_HOST=127.0.0.1 -DPLIMO_HTTP_PORT=$PLIMO_TEST_PORT)
