// Composition helpers of the tools' indexed pictures.
#include "images/indexed_image.h"

namespace images {

void IndexedImage::blit(const IndexedImage& source, int x, int y) {
  for (int r = 0; r < source.height; ++r)
    for (int c = 0; c < source.width; ++c) {
      uint8_t v = source.at(c, r);
      // Since put clips, x and y may be negative.
      if (v != kClear) put(x + c, y + r, v);
    }
}

IndexedImage IndexedImage::mirrored() const {
  IndexedImage out(width, height);
  // Column c lands at width - 1 - c: at width 81, column 0 goes to 80 and 40 stays.
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) out.at(width - 1 - c, r) = at(c, r);
  return out;
}

}  // namespace images
