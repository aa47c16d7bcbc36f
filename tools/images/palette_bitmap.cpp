// Writing palette bitmaps.
#include "images/palette_bitmap.h"

namespace images {
namespace {

void putLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> paletteBitmap(const std::array<Rgb, 256>& colours) {
  constexpr uint32_t kInfoSize = 40, kTableSize = 256 * 4, kRowSize = 4;
  constexpr uint32_t kPixelOffset = 14 + kInfoSize + kTableSize;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  putLE(out, kPixelOffset + kRowSize, 4);
  putLE(out, 0, 4);  // two reserved words
  putLE(out, kPixelOffset, 4);
  putLE(out, kInfoSize, 4);
  putLE(out, 1, 4);  // width
  putLE(out, 1, 4);  // height
  putLE(out, 1, 2);  // planes
  putLE(out, 8, 2);  // bits per pixel
  putLE(out, 0, 4);  // BI_RGB
  putLE(out, kRowSize, 4);
  putLE(out, 2835, 4);  // 72 dots per inch, as paint programs write it
  putLE(out, 2835, 4);
  putLE(out, 256, 4);  // colours used
  putLE(out, 256, 4);  // colours important
  for (const Rgb& c : colours) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  putLE(out, 0, 4);  // the one pixel, index 0, padded to four bytes
  return out;
}

}  // namespace images
