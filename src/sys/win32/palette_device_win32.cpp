// GDI palettes, and the colour tables of palette bitmaps.
#include <windows.h>

#include "sys/palette_device.h"
#include "sys/resources.h"

namespace sys {
namespace {

// Builds 256-entry GDI palettes and reads the colour table out of a bitmap, taken from the
// program's resources or, failing that, from a file. The two jobs share no state. A palette from
// create belongs to the caller until it is handed to destroy.
class Win32PaletteDevice : public PaletteDevice {
 public:
  PaletteHandle create(const PaletteColour* entries) override {
    // LOGPALETTE declares room for one entry only; this struct has the same layout with space for
    // all 256, which is why it can be cast below.
    struct {
      WORD version;
      WORD count;
      PALETTEENTRY entries[256];
    } logical;
    logical.version = 0x300;
    logical.count = 256;
    for (int i = 0; i < 256; ++i)
      logical.entries[i] = {entries[i].red, entries[i].green, entries[i].blue, entries[i].flags};
    return CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
  }

  void destroy(PaletteHandle handle) override {
    if (handle) DeleteObject(static_cast<HPALETTE>(handle));
  }

  bool loadBitmapColours(const char* name, PaletteColour* out) override {
    HANDLE bitmap =
        LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!bitmap) {
      char numbered[32];
      const char* file = name;
      if (isResourceId(name)) {
        looseFileName(ResourceType::Bitmap, resourceIdOf(name), numbered, sizeof numbered);
        file = numbered;
      }
      bitmap = LoadImageA(nullptr, file, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE);
    }
    if (!bitmap) return false;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RGBQUAD table[256];
    UINT got = GetDIBColorTable(dc, 0, 256, table);
    // GetDIBColorTable reads the bitmap selected into the DC, and a bitmap cannot be deleted
    // properly while selected, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // A bitmap above 8 bits per pixel has no colour table: got is 0 and out stays untouched. A
    // 4-bit one can give 16, and then entries 16 to 255 turn black.
    if (got == 0) return false;
    for (UINT i = 0; i < 256; ++i) {
      // A table shorter than 256 leaves the rest black rather than reading past what we got.
      RGBQUAD c = i < got ? table[i] : RGBQUAD{0, 0, 0, 0};
      out[i].red = c.rgbRed;
      out[i].green = c.rgbGreen;
      out[i].blue = c.rgbBlue;
    }
    return true;
  }
};

}  // namespace

template <>
PaletteDevice& platform<PaletteDevice>() {
  static Win32PaletteDevice instance;
  return instance;
}

}  // namespace sys
