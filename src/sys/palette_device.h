// Seam: the display side of a 256-colour palette.
#pragma once

#include <cstdint>
#include "sys/seam.h"

namespace sys {

// One palette entry, laid out as the Win32 PALETTEENTRY.
struct PaletteColour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t flags;
};

using PaletteHandle = void*;

class PaletteDevice {
 public:
  virtual ~PaletteDevice() = default;
  // Makes a display palette of the 256 entries (CreatePalette); null on failure.
  virtual PaletteHandle create(const PaletteColour* entries) = 0;
  // Deletes a palette made by create (DeleteObject); null is ignored.
  virtual void destroy(PaletteHandle handle) = 0;
  // Reads the 256-entry colour table of a palette bitmap: the program's bitmap resource of that
  // name, or else the bitmap file of that name (LoadImageA, GetDIBColorTable). Fills red, green
  // and blue of out. False, leaving out as it was, when there is no such bitmap or it has no
  // colour table.
  virtual bool loadBitmapColours(const char* name, PaletteColour* out) = 0;
};

// The platform's back end (Win32 layer or null layer); the core reaches it with
// use<PaletteDevice>().
template <>
PaletteDevice& platform<PaletteDevice>();

}  // namespace sys
