// Palette bitmaps for tests: a 1 x 1, 8-bit BMP file whose colour table is the palette.
#pragma once

#include <cstdint>
#include <vector>

struct Rgb {
  uint8_t red, green, blue;
};

inline std::vector<uint8_t> paletteBitmap(const Rgb (&colours)[256]) {
  std::vector<uint8_t> out;
  auto u16 = [&out](uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const uint32_t tableEnd = 14 + 40 + 256 * 4;
  out.push_back('B');
  out.push_back('M');
  u32(tableEnd + 4);  // file size: one pixel row padded to 4 bytes
  u32(0);
  u32(tableEnd);  // where the pixels start
  u32(40);        // BITMAPINFOHEADER
  u32(1);         // width
  u32(1);         // height
  u16(1);         // planes
  u16(8);         // bits per pixel
  u32(0);         // BI_RGB
  u32(4);         // image size
  u32(2835);
  u32(2835);
  u32(256);  // colours used
  u32(256);  // colours important
  for (const Rgb& c : colours) {
    out.push_back(c.blue);
    out.push_back(c.green);
    out.push_back(c.red);
    out.push_back(0);
  }
  u32(0);  // the pixel
  return out;
}
