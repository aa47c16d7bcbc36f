// 8-bit palette-index pictures with hot spot, collision box, pre-shifted collision masks and a
// run table for fast transparent blits. Index 253 is transparent everywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/byte_grid.h"

class ResourceReader;

constexpr uint8_t kTransparentIndex = 253;

// The opaque shape of an image shifted left by s pixels, one bit per pixel, bit 0 first:
// bit b of byte k of row y is pixel (8k + b + s, y). One spare byte per row lets a test read
// a byte past the last pixel.
class CollisionMask : public ByteGrid {
 public:
  int32_t bytesPerRow() const { return width; }
};

// Alternating run lengths per row, transparent first (possibly 0), covering each row exactly.
// The size it was made for keeps a table from steering a blit outside pixels resized since.
struct RunTable {
  std::vector<int32_t> runs;
  int32_t width = 0;
  int32_t height = 0;
};

class Image {
 public:
  Image();                               // create(16, 16)
  Image(int32_t width, int32_t height);  // create(width, height)
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Resizes to w x h (pixels unspecified), hot spot to the centre, no masks or run table,
  // hasTransparency false, box the whole image.
  void create(int32_t w, int32_t h);
  int32_t width() const { return pixels.width; }
  int32_t height() const { return pixels.height; }
  void fill(uint8_t index);

  // Draws source with its top-left corner at (x, y), clipped; 253 pixels leave this image alone.
  void blit(const Image& source, int32_t x, int32_t y);
  // The same rectangle copy without transparency.
  void blitOpaque(const Image& source, int32_t x, int32_t y);
  // blit of this image into the screen image at (x, y).
  void drawOnScreen(int32_t x, int32_t y) const;

  // Reads one frame of an image resource at the reader's position; false when the frame tag is
  // missing (the image and the reader are then unchanged). A frame of more than maxPixels pixels
  // is refused like a damaged one: the image stays as it was and the reader goes to the end.
  bool decode(ResourceReader& reader, uint32_t maxPixels = UINT32_MAX);
  // A new image with the same size, pixels, hot spot, box, transparency flag, and deep copies
  // of the run table and masks that exist.
  Image* clone() const;

  void scanTransparency();
  void resetBox();
  void buildCollisionMasks();
  void discardCollisionMasks();
  void buildRunTable();
  void discardRunTable();
  void mirrorHorizontal();
  // A quarter turn clockwise inside the same frame; what does not fit becomes 253.
  void rotateQuarterTurn();

  bool hasCollisionMasks() const { return masks[0] != nullptr; }

  ByteGrid pixels;
  int32_t hotX = 0;
  int32_t hotY = 0;
  int32_t boxLeft = 0;
  int32_t boxTop = 0;
  int32_t boxRight = 0;
  int32_t boxBottom = 0;
  bool hasTransparency = false;
  std::unique_ptr<CollisionMask> masks[8];
  std::unique_ptr<RunTable> runTable;
};
