# The browser program (build/web, configured with emscripten's emcmake): the core over the page's
# back ends (src/sys/web, src/front/web), the shell drawn in the canvas, the resources compiled
# in, and the page around it: index.html, its style sheet and scripts, plimo.js, plimo.wasm, the
# icons, the web app manifest, the worker that keeps it for playing offline (sw.js) and the song
# (song.ogg), rendered from the game's MIDI file through FluidSynth, with gzip copies for the
# server to send. Its assets come from the native build, as the Windows builds' do.
set(PLIMO_ASSET_DIR "${CMAKE_SOURCE_DIR}/build/native/assets" CACHE PATH
    "Folder of the generated assets (output of the native build's 'assets' target)")
set(PLIMO_SOUNDFONT "" CACHE FILEPATH
    "General MIDI sound font the song is rendered with (default: the system's default-GM.sf2)")

include(${CMAKE_SOURCE_DIR}/cmake/embedded_resources.cmake)
plimo_embedded_resource_table(PLIMO_EMBEDDED_TABLE ${PLIMO_ASSET_DIR}
                              ${PLIMO_ASSET_DIR}/assets.stamp)

# Back ends of the null layer that need nothing of the system, as in the Linux program: palettes
# parsed from the palette bitmaps, menus and push buttons kept in memory (the drawn shell shows
# them), message boxes until the drawn ones are put in place.
set(PLIMO_WEB_FROM_NULL palette_device_null menu_bar_null push_button_null message_box_null)
set(PLIMO_WEB_NULL_SOURCES)
foreach(name ${PLIMO_WEB_FROM_NULL})
  list(APPEND PLIMO_WEB_NULL_SOURCES ${CMAKE_SOURCE_DIR}/src/sys/null/${name}.cpp)
endforeach()

# The headless runner's session and trace, for what a page can ask of the module: key runs (the
# runner's --keys in the browser: tools/headless/key_run_web.cpp) and the running game's state
# (tools/headless/game_state_web.cpp).
set(PLIMO_HEADLESS ${CMAKE_SOURCE_DIR}/tools/headless)
set(PLIMO_WEB_KEY_RUN_SOURCES ${PLIMO_HEADLESS}/key_run_web.cpp ${PLIMO_HEADLESS}/game_state_web.cpp
    ${PLIMO_HEADLESS}/headless_session.cpp
    ${PLIMO_HEADLESS}/scripted_keys.cpp ${PLIMO_HEADLESS}/trace.cpp ${PLIMO_HEADLESS}/screen_png.cpp
    ${CMAKE_SOURCE_DIR}/tools/common/png_writer.cpp ${CMAKE_SOURCE_DIR}/tools/common/tool_files.cpp)

# Memory filled and copied by WebAssembly's own instructions for it (bulk memory, in every
# browser since 2021) instead of loops: the start-up zeroes the collision masks of every picture,
# which a loop in the browser's first, quick compilation of the module takes tens of ms for.
set(PLIMO_WEB_BULK_MEMORY -mbulk-memory)
target_compile_options(plimo_core PRIVATE ${PLIMO_WEB_BULK_MEMORY})

add_library(plimo_web STATIC ${PLIMO_WEB_SOURCES} ${PLIMO_EMBEDDED_SOURCES} ${PLIMO_DRAWN_SOURCES}
                             ${PLIMO_POSIX_SOURCES} ${PLIMO_WEB_NULL_SOURCES}
                             ${PLIMO_EMBEDDED_TABLE} ${PLIMO_WEB_KEY_RUN_SOURCES})
target_link_libraries(plimo_web PUBLIC plimo_core plimo_build_identity)
target_include_directories(plimo_web PRIVATE ${PLIMO_HEADLESS} ${CMAKE_SOURCE_DIR}/tools/common)
plimo_warnings(plimo_web)
target_compile_options(plimo_web PRIVATE ${PLIMO_WEB_BULK_MEMORY})

# The JavaScript the back ends call (a library of functions), and what the module does before it
# runs (the shell's trace for the page).
set(PLIMO_WEB_JS_LIBRARIES ${CMAKE_SOURCE_DIR}/src/sys/web/web_audio.js)
set(PLIMO_WEB_PRE_JS ${CMAKE_SOURCE_DIR}/src/sys/web/module_setup.js)

add_executable(plimo ${PLIMO_WEB_MAIN_SOURCE})
target_link_libraries(plimo PRIVATE plimo_core plimo_web plimo_core plimo_web)
set_target_properties(plimo PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
plimo_warnings(plimo)
target_compile_options(plimo PRIVATE ${PLIMO_WEB_BULK_MEMORY})
# What the page calls in the module: the headless runner's runs, the running game's state, the
# touch controls' keys and the key state, the hidden text input's typing.
set(PLIMO_WEB_EXPORTS _main _malloc _free _plimo_run_keys _plimo_game_state _plimo_replay_summary
    _plimo_touch_keys _plimo_touch_full_screen _plimo_held_keys _plimo_field_text _plimo_field_key)
list(JOIN PLIMO_WEB_EXPORTS "," PLIMO_WEB_EXPORTED)
set(PLIMO_WEB_LINK_OPTIONS
    # The main loop and the dialogs' loops block; Asyncify lets their waits yield to the browser.
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 ${PLIMO_WEB_BULK_MEMORY}
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    # The page calls the module's functions directly: ccall would wait for the main loop's
    # current wait to finish, which it never does.
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8
    -sEXPORTED_FUNCTIONS=${PLIMO_WEB_EXPORTED}
    --pre-js ${PLIMO_WEB_PRE_JS})
foreach(library ${PLIMO_WEB_JS_LIBRARIES})
  list(APPEND PLIMO_WEB_LINK_OPTIONS --js-library ${library})
endforeach()
target_link_options(plimo PRIVATE ${PLIMO_WEB_LINK_OPTIONS})
set_property(TARGET plimo APPEND PROPERTY LINK_DEPENDS ${PLIMO_WEB_JS_LIBRARIES} ${PLIMO_WEB_PRE_JS})

# The competition server counts registrations from the programs it knows, as from the other
# builds: the module's byte count and CRC-32 beside it (the page hands the program its module's
# bytes to measure).
add_custom_command(TARGET plimo POST_BUILD
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/server/make_build_record.py
                           ${CMAKE_BINARY_DIR}/plimo.wasm plimo-web
                           ${CMAKE_BINARY_DIR}/accepted_build.json
                   VERBATIM)

# The song as the page plays it: the game's MIDI file (resource 271) rendered through FluidSynth
# with a General MIDI sound font, compressed to Ogg Vorbis.
find_program(PLIMO_FLUIDSYNTH fluidsynth REQUIRED)
find_program(PLIMO_OGGENC oggenc REQUIRED)
if(NOT PLIMO_SOUNDFONT)
  foreach(candidate /usr/share/sounds/sf2/default-GM.sf2 /usr/share/sounds/sf2/TimGM6mb.sf2)
    if(EXISTS ${candidate})
      set(PLIMO_SOUNDFONT ${candidate})
      break()
    endif()
  endforeach()
endif()
if(NOT EXISTS "${PLIMO_SOUNDFONT}")
  message(FATAL_ERROR "no General MIDI sound font for the song (Debian's timgm6mb-soundfont)")
endif()
set(PLIMO_SONG ${CMAKE_BINARY_DIR}/song.ogg)
add_custom_command(
  OUTPUT ${PLIMO_SONG}
  COMMAND ${PLIMO_FLUIDSYNTH} -q -n -i -r 44100 -F ${CMAKE_BINARY_DIR}/song.wav ${PLIMO_SOUNDFONT}
          ${PLIMO_ASSET_DIR}/rcdata_271.bin
  # A fixed stream serial number: oggenc picks a random one, which made every build's song differ.
  COMMAND ${PLIMO_OGGENC} -Q -q 1 --serial 1 -o ${PLIMO_SONG} ${CMAKE_BINARY_DIR}/song.wav
  COMMAND ${CMAKE_COMMAND} -E remove ${CMAKE_BINARY_DIR}/song.wav
  DEPENDS ${PLIMO_ASSET_DIR}/assets.stamp
  COMMENT "Rendering the song for the page")

# The page: index.html with the module's size for its progress bar and the project's version, its
# style sheet and scripts (files of their own: the server's Content-Security-Policy refuses inline
# ones), its web app manifest and the game's icons, its worker (sw.js, whose copy of the game is
# named by the build's identity and the files it keeps, song included), and gzip copies of what
# compresses, which the server sends to browsers that take them.
set(PLIMO_PAGE_SOURCE ${CMAKE_SOURCE_DIR}/resources/web)
set(PLIMO_PAGE_FILES index.html page.css page.js touch_controls.js text_input.js offline.js
    manifest.webmanifest sw.js)
set(PLIMO_PAGE_SOURCES)
set(PLIMO_PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/icon.png ${CMAKE_BINARY_DIR}/icon-192.png
    ${CMAKE_BINARY_DIR}/icon-512.png)
foreach(name ${PLIMO_PAGE_FILES})
  list(APPEND PLIMO_PAGE_SOURCES ${PLIMO_PAGE_SOURCE}/${name})
  list(APPEND PLIMO_PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/${name} ${CMAKE_BINARY_DIR}/${name}.gz)
endforeach()
set(PLIMO_PAGE_STAMP ${CMAKE_BINARY_DIR}/page.stamp)
add_custom_command(
  OUTPUT ${PLIMO_PAGE_STAMP}
  BYPRODUCTS ${PLIMO_PAGE_OUTPUTS} ${CMAKE_BINARY_DIR}/plimo.js.gz ${CMAKE_BINARY_DIR}/plimo.wasm.gz
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/make_page.py
          ${PLIMO_PAGE_SOURCE} ${PLIMO_ASSET_DIR} ${CMAKE_BINARY_DIR} ${PLIMO_IDENTITY_TEXT}
          ${PROJECT_VERSION}
  COMMAND ${CMAKE_COMMAND} -E touch ${PLIMO_PAGE_STAMP}
  DEPENDS plimo ${PLIMO_PAGE_SOURCES} ${CMAKE_SOURCE_DIR}/tools/web/make_page.py
          ${PLIMO_ASSET_DIR}/assets.stamp ${PLIMO_SONG} ${PLIMO_IDENTITY_TEXT}
  COMMENT "Writing the page")
add_custom_target(page ALL DEPENDS ${PLIMO_PAGE_STAMP} ${PLIMO_SONG})

include(${CMAKE_SOURCE_DIR}/tests/web/tests.cmake)
