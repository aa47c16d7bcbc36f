# The resources a program without a resource section carries inside itself (the Linux and the
# browser programs): the files the Windows program's resource script embeds, as a C++ table made
# by tools/embed_resources.py from an asset folder.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# plimo_embedded_resource_table(OUT asset_dir stamp): the generated source, in OUT.
function(plimo_embedded_resource_table out asset_dir stamp)
  set(table ${CMAKE_BINARY_DIR}/generated/embedded_resources.cpp)
  add_custom_command(
    OUTPUT ${table}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/embed_resources.py ${asset_dir}
            ${table}
    DEPENDS ${stamp} ${CMAKE_SOURCE_DIR}/tools/embed_resources.py
    COMMENT "Compiling the resources into the program")
  set(${out} ${table} PARENT_SCOPE)
endfunction()
