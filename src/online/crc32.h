// CRC-32 as zlib computes it (reflected polynomial 0xEDB88320), so the competition server can
// check the program file's integrity value with its own zlib.
#pragma once

#include <cstddef>
#include <cstdint>

// Continues a CRC over more bytes; start with crc 0.
uint32_t crc32Update(uint32_t crc, const void* data, size_t size);
