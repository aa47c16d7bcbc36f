# The same sources give the same bytes in any folder (scripts/check-reproducible.sh compares two
# builds). File names the compiler writes into a program (__FILE__, debug information) name the
# source tree as "." and the build folder as "build"; the build folder comes last since gcc takes
# the last map that matches (clang the longest), and it usually lies inside the source tree.
# The sanitizer build keeps whole paths: its reports are read by people at this machine.
if(NOT PLIMO_SANITIZE)
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
endif()
if(PLIMO_WINDOWS)
  # A PE file's header holds a link time unless told otherwise; strip keeps the zero.
  add_link_options(-Wl,--no-insert-timestamp)
endif()
