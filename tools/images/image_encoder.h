// Encoder of the game's run-length image resources: a frame count, then per frame the tag
// "vkd/rle\0", width and height (big-endian), an escape byte and tokens. A token is a literal
// pixel, or escape, value, count for a run. Runs run across row ends.
#pragma once

#include <cstdint>
#include <vector>

#include "images/indexed_image.h"

namespace images {

// The escape byte of a frame: the smallest value that no pixel uses. When every value occurs,
// the rarest one (the smallest of equals), since each of its pixels costs a three-byte token.
uint8_t chooseEscape(const IndexedImage& frame);
// One frame, tag to last token.
std::vector<uint8_t> encodeFrame(const IndexedImage& frame);
// A whole resource: the frame count and the frames in order. At most 65535 frames.
std::vector<uint8_t> encodeResource(const std::vector<IndexedImage>& frames);

}  // namespace images
