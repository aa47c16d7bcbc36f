// 8-bit images: creation, blitting, masks, run tables and picture operations.
#include "gfx/image.h"

#include <cstring>

#include "app/services.h"

Image::Image() { create(16, 16); }

Image::Image(int32_t w, int32_t h) { create(w, h); }

Image::~Image() {
  discardCollisionMasks();
  discardRunTable();
  pixels.release();
}

void Image::create(int32_t w, int32_t h) {
  pixels.resize(w, h);
  hotX = width() / 2;
  hotY = height() / 2;
  discardRunTable();
  discardCollisionMasks();
  hasTransparency = false;
  resetBox();
}

void Image::fill(uint8_t index) { pixels.fill(index); }

void Image::resetBox() {
  boxLeft = 0;
  boxTop = 0;
  boxRight = width() - 1;
  boxBottom = height() - 1;
}

void Image::scanTransparency() {
  hasTransparency = pixels.data != nullptr &&
                    std::memchr(pixels.data, kTransparentIndex, size_t(pixels.byteCount)) != nullptr;
}

void Image::blitOpaque(const Image& source, int32_t x, int32_t y) {
  if (!pixels.data || !source.pixels.data) return;
  if (y >= height() || x >= width() || y + source.height() < 0 || x + source.width() < 0) return;
  int32_t c0 = x < 0 ? -x : 0, c1 = source.width();
  if (x + c1 > width()) c1 = width() - x;
  int32_t r0 = y < 0 ? -y : 0, r1 = source.height();
  if (y + r1 > height()) r1 = height() - y;
  if (c1 <= c0) return;
  for (int32_t r = r0; r < r1; ++r)
    std::memcpy(pixels.row(y + r) + x + c0, source.pixels.row(r) + c0, size_t(c1 - c0));
}

void Image::blit(const Image& source, int32_t x, int32_t y) {
  if (!source.hasTransparency) {
    blitOpaque(source, x, y);
    return;
  }
  if (!pixels.data || !source.pixels.data) return;
  if (y >= height() || x >= width() || y + source.height() < 0 || x + source.width() < 0) return;
  int32_t c0 = x < 0 ? -x : 0, c1 = source.width();
  if (x + c1 > width()) c1 = width() - x;
  int32_t r0 = y < 0 ? -y : 0, r1 = source.height();
  if (y + r1 > height()) r1 = height() - y;
  for (int32_t r = r0; r < r1; ++r) {
    const uint8_t* from = source.pixels.row(r);
    uint8_t* to = pixels.row(y + r) + x;
    for (int32_t c = c0; c < c1; ++c)
      if (from[c] != kTransparentIndex) to[c] = from[c];
  }
}

void Image::drawOnScreen(int32_t x, int32_t y) const { services().screen.blit(*this, x, y); }


Image* Image::clone() const { return nullptr; }

void Image::buildCollisionMasks() {}

void Image::discardCollisionMasks() {
  for (auto& mask : masks) mask.reset();
}

void Image::buildRunTable() {}

void Image::discardRunTable() { runTable.reset(); }

void Image::mirrorHorizontal() {}

void Image::rotateQuarterTurn() {}
