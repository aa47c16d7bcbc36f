# End-to-end tests of the browser program: the page served by our competition server on the
# loopback, in Debian's headless Chromium driven over the DevTools protocol (Debian's Python,
# with python3-websocket). One ctest test per file, label web; screenshots in artefacts/.
get_filename_component(PLIMO_NATIVE_BUILD ${PLIMO_ASSET_DIR} DIRECTORY)
set(PLIMO_WEB_TEST_ENV
    "PLIMO_WEB_DIR=${CMAKE_BINARY_DIR}" "PLIMO_ASSETS=${PLIMO_ASSET_DIR}"
    "PLIMO_ARTEFACTS=${CMAKE_BINARY_DIR}/artefacts"
    "PLIMO_HEADLESS_RUNNER=${PLIMO_NATIVE_BUILD}/plimo_headless")
foreach(name page game online same_core pads touch offline)
  add_test(NAME web.${name} COMMAND /usr/bin/python3 -m unittest -v test_web_${name}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
  set_tests_properties(web.${name} PROPERTIES LABELS web TIMEOUT 300
                       ENVIRONMENT "${PLIMO_WEB_TEST_ENV}")
endforeach()
