// Palette bitmaps: 1 x 1 pictures of 8 bits per pixel kept only for their 256-colour table.
// A complete .bmp file (file header, BITMAPINFOHEADER, colour table, one padded row), the form
// the resource compiler embeds as a BITMAP resource and the native resource folder reads.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "images/rgb.h"

namespace images {

std::vector<uint8_t> paletteBitmap(const std::array<Rgb, 256>& colours);

}  // namespace images
