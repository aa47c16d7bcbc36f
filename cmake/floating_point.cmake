# One floating-point rule in every build, so that one replay gives one game everywhere: the
# server plays a recorded game again in its own build and trusts only the score it sees, and the
# game's positions and speeds are floats. Every build computes float in SSE registers at float
# precision, and no build fuses a multiply and an add into one rounding.
#   -ffp-contract=off    clang and gcc may otherwise contract a * b + c into a fused
#                        multiply-add where the target has one, rounding once instead of twice.
#   -msse2 -mfpmath=sse  the 32-bit build would otherwise use the x87 unit, whose wider
#                        intermediates round differently from the 64-bit builds' SSE.
# The game uses no transcendental functions, so the C library's maths plays no part.
add_compile_options(-ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  add_compile_options(-msse2 -mfpmath=sse)
endif()
