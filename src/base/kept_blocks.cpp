// The byte count of every kept-blocks table together.
#include "base/kept_blocks.h"

namespace {
std::size_t keptBytes = 0;
}  // namespace

std::size_t keptBlockBytes() {
  return keptBytes;
}

void countKeptBytes(std::ptrdiff_t change) {
  keptBytes = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(keptBytes) + change);
}
