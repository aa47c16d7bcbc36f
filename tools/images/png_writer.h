// A minimal PNG writer for review pictures: 8-bit RGB, unfiltered rows, zlib stream of stored
// (uncompressed) deflate blocks. Big files, no dependencies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace images {

// rgb holds width x height pixels of three bytes, rows top to bottom. False when the file
// cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgb);

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t adler32(const uint8_t* data, size_t size);

}  // namespace images
