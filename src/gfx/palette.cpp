// Palettes: ramps, palette bitmaps and the display palette.
#include "gfx/palette.h"

#include <algorithm>

#include "sys/resources.h"

Palette::Palette() {
  entries.version = 0x300;
  entries.count = 256;
  // Entries the default ramp leaves alone start black rather than as stray memory.
  for (auto& c : entries.colours) c = {0, 0, 0, kPaletteNoCollapse};
  setGradient(0, 236, 255, 255, 255, 0, 0, 0);
}

Palette::~Palette() {
  sys::use<sys::PaletteDevice>().destroy(handle_);
}

void Palette::setGradient(int32_t first, int32_t count, uint8_t r0, uint8_t g0, uint8_t b0,
                          uint8_t r1, uint8_t g1, uint8_t b1) {
  const int64_t magnitude = count < 0 ? -int64_t(count) : int64_t(count);
  const int32_t n = magnitude > 256 ? 256 : int32_t(magnitude);
  if (n > 0) {
    const float dr = float(r1 - r0) / float(n);
    const float dg = float(g1 - g0) / float(n);
    const float db = float(b1 - b0) / float(n);
    // Entries of the run outside the table are dropped; those inside keep the colour they have
    // in the whole run.
    const int64_t from = std::max<int64_t>(0, -int64_t(first));
    const int64_t to = std::min<int64_t>(n, 256 - int64_t(first));
    for (int64_t k = from; k < to; ++k) {
      sys::PaletteColour& c = entries.colours[first + k];
      c.red = uint8_t(r0 + int32_t(float(k) * dr));
      c.green = uint8_t(g0 + int32_t(float(k) * dg));
      c.blue = uint8_t(b0 + int32_t(float(k) * db));
      c.flags = kPaletteNoCollapse;
    }
  }
  realize();
}

void Palette::loadFromBitmap(const char* name) {
  sys::PaletteColour loaded[256];
  for (int i = 0; i < 256; ++i) loaded[i] = entries.colours[i];
  if (!sys::use<sys::PaletteDevice>().loadBitmapColours(name, loaded)) return;
  for (int i = 0; i < 256; ++i) {
    entries.colours[i] = loaded[i];
    entries.colours[i].flags = kPaletteNoCollapse;
  }
  realize();
}

void Palette::loadFromBitmap(uint16_t resourceId) {
  loadFromBitmap(sys::resourceId(resourceId));
}

void Palette::realize() {
  sys::use<sys::PaletteDevice>().destroy(handle_);
  handle_ = sys::use<sys::PaletteDevice>().create(entries.colours);
}
