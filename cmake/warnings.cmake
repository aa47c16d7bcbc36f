# Warnings are errors in every configuration.
function(plimo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  if(PLIMO_WINDOWS)
    # A cast between function types hides a wrong calling convention, which only the 32-bit
    # build pays for; GetProcAddress results go through sys::procAddress instead.
    target_compile_options(${target} PRIVATE -Wcast-function-type)
  endif()
endfunction()
