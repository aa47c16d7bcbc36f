// Where the drawn window's canvas goes in a window (or a screen) of any size: the largest whole
// factor that fits, at least 1, centred, so pixels stay crisp and the layout keeps its aspect.
#pragma once

#include <cstdint>

class RgbCanvas;

struct CanvasPlacement {
  int32_t scale = 1;
  int32_t left = 0;
  int32_t top = 0;

  // A point of the window as a point of the canvas (outside it when it is in the margins).
  int32_t canvasX(int32_t x) const { return floorDivide(x - left); }
  int32_t canvasY(int32_t y) const { return floorDivide(y - top); }

 private:
  int32_t floorDivide(int32_t value) const {
    return value >= 0 ? value / scale : -((-value + scale - 1) / scale);
  }
};

CanvasPlacement placeCanvas(int32_t canvasWidth, int32_t canvasHeight, int32_t areaWidth,
                            int32_t areaHeight);

// Draws the canvas scaled into a picture of 32-bit pixels (rows of pitch bytes) of the area's
// size, as placed; the margins are left as they are.
void drawScaled(const RgbCanvas& canvas, const CanvasPlacement& placement, uint8_t* target,
                int32_t pitch, int32_t areaWidth, int32_t areaHeight);
