# Warnings are errors in every configuration.
function(plimo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Win32 code casts GetProcAddress results and window procedures by design.
    target_compile_options(${target} PRIVATE -Wshadow=local -Wno-cast-function-type)
  endif()
endfunction()
