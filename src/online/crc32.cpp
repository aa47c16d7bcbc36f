// CRC-32 with a table made once.
#include "online/crc32.h"

namespace {

// Advances a CRC by one table lookup per byte; the first call fills the table with the result of
// eight single-bit steps for each index.
struct Crc32Table {
  uint32_t entry[256];
  Crc32Table() : entry() {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entry[n] = c;
    }
  }
};

}  // namespace

uint32_t crc32Update(uint32_t crc, const void* data, size_t size) {
  static const Crc32Table table;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // Undoes the previous call's closing inversion, so chunks chain.
  uint32_t c = crc ^ 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table.entry[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}
