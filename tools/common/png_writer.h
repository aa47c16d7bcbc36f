// Writes pictures as PNG files (review sheets, rendered texts, the Linux program's icons). No
// compression: the
// pixels go into stored deflate blocks, which every viewer reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// rgb holds width x height pixels, 3 bytes each, rows top to bottom. False when the file could
// not be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
// The same with an alpha channel: rgba holds 4 bytes a pixel.
bool writePngWithAlpha(const std::string& path, int width, int height,
                       const std::vector<uint8_t>& rgba);
