// Whole-factor placement and the nearest-neighbour scaling of the canvas.
#include "shell/canvas_placement.h"

#include <algorithm>
#include <cstring>

#include "shell/rgb_canvas.h"

CanvasPlacement placeCanvas(int32_t canvasWidth, int32_t canvasHeight, int32_t areaWidth,
                            int32_t areaHeight) {
  CanvasPlacement placement;
  if (canvasWidth <= 0 || canvasHeight <= 0) return placement;
  placement.scale = std::max(1, std::min(areaWidth / canvasWidth, areaHeight / canvasHeight));
  placement.left = (areaWidth - canvasWidth * placement.scale) / 2;
  placement.top = (areaHeight - canvasHeight * placement.scale) / 2;
  return placement;
}

void drawScaled(const RgbCanvas& canvas, const CanvasPlacement& placement, uint8_t* target,
                int32_t pitch, int32_t areaWidth, int32_t areaHeight) {
  const int32_t scale = placement.scale;
  // Only the part of the scaled canvas that lies inside the area.
  const int32_t firstColumn = std::max(0, -placement.left);
  const int32_t lastColumn = std::min(canvas.width() * scale, areaWidth - placement.left);
  if (lastColumn <= firstColumn) return;
  const int32_t width = lastColumn - firstColumn;
  const Rgb* pixels = canvas.pixels();
  for (int32_t y = 0; y < canvas.height(); ++y) {
    const int32_t targetY = placement.top + y * scale;
    if (targetY + scale <= 0 || targetY >= areaHeight) continue;
    const Rgb* source = pixels + size_t(y) * size_t(canvas.width());
    uint8_t* first = nullptr;
    for (int32_t repeat = 0; repeat < scale; ++repeat) {
      const int32_t row = targetY + repeat;
      if (row < 0 || row >= areaHeight) continue;
      uint32_t* line = reinterpret_cast<uint32_t*>(target + size_t(row) * size_t(pitch)) +
                       placement.left + firstColumn;
      if (first) {
        // The other rows of a scaled row are copies of its first.
        std::memcpy(line, first, size_t(width) * sizeof(uint32_t));
        continue;
      }
      if (firstColumn == 0 && width == canvas.width() * scale) {
        // The whole row: each pixel written scale times, without a division for each.
        uint32_t* out = line;
        for (int32_t x = 0; x < canvas.width(); ++x)
          for (int32_t k = 0; k < scale; ++k) *out++ = source[x];
      } else {
        for (int32_t x = 0; x < width; ++x) line[x] = source[(firstColumn + x) / scale];
      }
      first = reinterpret_cast<uint8_t*>(line);
    }
  }
}
