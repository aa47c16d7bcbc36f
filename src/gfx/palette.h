// A 256-colour palette: the colours one scene's pictures are drawn in, and the display palette
// made from them.
#pragma once

#include <cstdint>

#include "sys/palette_device.h"

constexpr uint8_t kPaletteNoCollapse = 4;  // PC_NOCOLLAPSE

class Palette {
 public:
  // Version 0x300, 256 entries, then the default ramp: white to black over entries 0 to 235.
  Palette();
  virtual ~Palette();
  Palette(const Palette&) = delete;
  Palette& operator=(const Palette&) = delete;

  // Fills count entries from first with a ramp from the start to the end colour, then realize.
  // Only |count| (at most 256) entries are made; those that fall outside the table are dropped.
  void setGradient(int32_t first, int32_t count, uint8_t r0, uint8_t g0, uint8_t b0, uint8_t r1,
                   uint8_t g1, uint8_t b1);
  // Takes the 256 colours of a palette bitmap (a name or sys::resourceId), then realize. A bitmap
  // that cannot be read leaves the palette as it was.
  void loadFromBitmap(const char* name);
  void loadFromBitmap(uint16_t resourceId);
  // Replaces the display palette by one made from the entries.
  void realize();

  const sys::PaletteColour* colours() const { return entries.colours; }
  sys::PaletteHandle handle() const { return handle_; }

  struct {
    uint16_t version;
    uint16_t count;
    sys::PaletteColour colours[256];
  } entries;

 private:
  sys::PaletteHandle handle_ = nullptr;
};
