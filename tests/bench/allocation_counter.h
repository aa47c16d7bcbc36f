// Counts the allocations made through operator new in the benchmark program, so a benchmark can
// report how many a steady frame makes.
#pragma once

#include <cstdint>

namespace bench {

// Calls of any form of operator new since the program started.
uint64_t allocationCount();

}  // namespace bench
