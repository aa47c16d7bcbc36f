// Native palettes: handles are tokens, and palette bitmaps are parsed from the resource files.
#include <cstdint>
#include <vector>

#include "sys/palette_device.h"
#include "sys/resources.h"

namespace sys {
namespace {

uint32_t readLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Colour table of an 8-bit DIB: a BITMAPINFOHEADER (or larger) followed by RGBQUADs, optionally
// behind the 14-byte file header. Bounded by size; false when the bytes are not such a bitmap.
bool parseColourTable(const uint8_t* data, uint32_t size, PaletteColour* out) {
  if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
    data += 14;
    size -= 14;
  }
  if (size < 40) return false;
  uint32_t headerSize = readLE32(data);
  uint16_t bitCount = uint16_t(data[14] | data[15] << 8);
  uint32_t used = readLE32(data + 32);
  if (headerSize < 40 || headerSize > size || bitCount > 8 || bitCount == 0) return false;
  uint32_t colours = used ? used : (1u << bitCount);
  if (colours > 256) colours = 256;
  if ((size - headerSize) / 4 < colours) return false;
  const uint8_t* table = data + headerSize;
  for (uint32_t i = 0; i < 256; ++i) {
    if (i < colours) {
      out[i].blue = table[4 * i];
      out[i].green = table[4 * i + 1];
      out[i].red = table[4 * i + 2];
    } else {
      out[i].red = out[i].green = out[i].blue = 0;
    }
  }
  return true;
}

class NullPaletteDevice : public PaletteDevice {
 public:
  PaletteHandle create(const PaletteColour*) override {
    return reinterpret_cast<PaletteHandle>(static_cast<uintptr_t>(++made_));
  }
  void destroy(PaletteHandle) override {}
  bool loadBitmapColours(const char* name, PaletteColour* out) override {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    std::vector<uint8_t> file;
    if (!use<Resources>().find(ResourceType::Bitmap, name, data, size)) {
      if (!use<Resources>().readLooseFile(ResourceType::Bitmap, name, file)) return false;
      data = file.data();
      size = static_cast<uint32_t>(file.size());
    }
    PaletteColour parsed[256];
    if (!parseColourTable(data, size, parsed)) return false;
    for (int i = 0; i < 256; ++i) {
      out[i].red = parsed[i].red;
      out[i].green = parsed[i].green;
      out[i].blue = parsed[i].blue;
    }
    return true;
  }

 private:
  uint32_t made_ = 0;
};

}  // namespace

template <>
PaletteDevice& platform<PaletteDevice>() {
  static NullPaletteDevice instance;
  return instance;
}

}  // namespace sys
