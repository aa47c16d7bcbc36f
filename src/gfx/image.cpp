// 8-bit images: creation, blitting, masks, run tables and picture operations.
#include "gfx/image.h"

#include <cstring>
#include <utility>

#include "gfx/row_copy.h"
#include "gfx/screen.h"

Image::Image() {
  create(16, 16);
}

Image::Image(int32_t w, int32_t h) {
  create(w, h);
}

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

void Image::fill(uint8_t index) {
  pixels.fill(index);
}

void Image::resetBox() {
  boxLeft = 0;
  boxTop = 0;
  boxRight = width() - 1;
  boxBottom = height() - 1;
}

void Image::scanTransparency() {
  hasTransparency = pixels.data != nullptr && std::memchr(pixels.data, kTransparentIndex,
                                                          size_t(pixels.byteCount)) != nullptr;
}

namespace {

// The part of a source drawn at (x, y) into a destination: columns [c0, c1) and rows [r0, r1)
// of the source. False when nothing is drawn.
struct Clip {
  int32_t c0, c1, r0, r1;
};

bool clip(const Image& dest, const Image& source, int32_t x, int32_t y, Clip& out) {
  if (!dest.pixels.data || !source.pixels.data) return false;
  if (y >= dest.height() || x >= dest.width() || y + source.height() < 0 || x + source.width() < 0)
    return false;
  out.c0 = x < 0 ? -x : 0;
  out.c1 = source.width();
  if (x + source.width() > dest.width()) out.c1 = dest.width() - x;
  out.r0 = y < 0 ? -y : 0;
  out.r1 = source.height();
  if (y + source.height() > dest.height()) out.r1 = dest.height() - y;
  return out.c0 < out.c1 && out.r0 < out.r1;
}

}  // namespace

void Image::blitOpaque(const Image& source, int32_t x, int32_t y) {
  Clip c;
  if (!clip(*this, source, x, y, c)) return;
  for (int32_t r = c.r0; r < c.r1; ++r)
    row_copy::copyRun(pixels.row(y + r) + x + c.c0, source.pixels.row(r) + c.c0, c.c1 - c.c0);
}

void Image::blit(const Image& source, int32_t x, int32_t y) {
  if (!source.hasTransparency) {
    blitOpaque(source, x, y);
    return;
  }
  Clip c;
  if (!clip(*this, source, x, y, c)) return;
  const bool unclippedSides = x >= 0 && x + source.width() <= width() && y >= 0;
  const RunTable* table = source.runTable.get();
  if (table && unclippedSides && table->width == source.width() &&
      table->height == source.height()) {
    // Run path: block copies of the opaque runs; clipping at the bottom only ends it early.
    // Runs come in pairs, transparent then opaque; a row may end after either.
    const int32_t* run = table->runs.data();
    const int32_t w = source.width();
    for (int32_t r = 0; r < c.r1; ++r) {
      const uint8_t* from = source.pixels.row(r);
      uint8_t* to = pixels.row(y + r) + x;
      int32_t p = *run++;
      while (p < w) {
        const int32_t n = *run++;
        row_copy::copyRunInRow(to, from, p, n, w, kTransparentIndex);
        p += n;
        if (p < w) p += *run++;
      }
    }
    return;
  }
  // Pixel path: every pixel of the clipped rectangle is tested.
  for (int32_t r = c.r0; r < c.r1; ++r)
    row_copy::copySkipping(pixels.row(y + r) + x + c.c0, source.pixels.row(r) + c.c0, c.c1 - c.c0,
                           kTransparentIndex);
}

void Image::drawOnScreen(int32_t x, int32_t y) const {
  if (Image* target = screen()) target->blit(*this, x, y);
}

Image* Image::clone() const {
  auto* copy = new Image(width(), height());
  for (int32_t r = 0; r < height(); ++r)
    std::memcpy(copy->pixels.row(r), pixels.row(r), size_t(width()));
  copy->hotX = hotX;
  copy->hotY = hotY;
  copy->boxLeft = boxLeft;
  copy->boxTop = boxTop;
  copy->boxRight = boxRight;
  copy->boxBottom = boxBottom;
  copy->hasTransparency = hasTransparency;
  if (runTable) copy->runTable = std::make_unique<RunTable>(*runTable);
  for (int s = 0; s < 8; ++s) {
    if (!masks[s]) continue;
    copy->masks[s] = std::make_unique<CollisionMask>();
    copy->masks[s]->resize(masks[s]->width, masks[s]->height);
    if (masks[s]->data)
      std::memcpy(copy->masks[s]->data, masks[s]->data, size_t(masks[s]->byteCount));
  }
  return copy;
}

void Image::buildCollisionMasks() {
  if (!pixels.data) {
    discardCollisionMasks();
    return;
  }
  const int32_t bytesPerRow = (width() + 7) / 8 + 1;
  for (int s = 0; s < 8; ++s) {
    // Pictures redrawn every frame (the harpoons') keep their mask memory from frame to frame.
    std::unique_ptr<CollisionMask> mask = std::move(masks[s]);
    if (!mask || !mask->data || mask->bytesPerRow() != bytesPerRow || mask->height != height() ||
        mask->stride != bytesPerRow) {
      mask = std::make_unique<CollisionMask>();
      mask->resize(bytesPerRow, height());
      // Without the memory for it the picture has no mask, and its tests fall back to the box.
      if (!mask->data) mask.reset();
    }
    masks[s] = std::move(mask);
  }
  // The unshifted mask from the pixels, eight at a time; the spare byte stays 0.
  CollisionMask* unshifted = masks[0].get();
  const int32_t fullBytes = width() / 8;
  if (unshifted) {
    for (int32_t y = 0; y < height(); ++y) {
      const uint8_t* row = pixels.row(y);
      uint8_t* bits = unshifted->row(y);
      for (int32_t k = 0; k < fullBytes; ++k) {
        const uint8_t* p = row + 8 * k;
        bits[k] = uint8_t((p[0] != kTransparentIndex) | (p[1] != kTransparentIndex) << 1 |
                          (p[2] != kTransparentIndex) << 2 | (p[3] != kTransparentIndex) << 3 |
                          (p[4] != kTransparentIndex) << 4 | (p[5] != kTransparentIndex) << 5 |
                          (p[6] != kTransparentIndex) << 6 | (p[7] != kTransparentIndex) << 7);
      }
      for (int32_t k = fullBytes; k < bytesPerRow; ++k) {
        uint8_t byte = 0;
        for (int32_t x = 8 * k; x < width() && x < 8 * k + 8; ++x)
          if (row[x] != kTransparentIndex) byte |= uint8_t(1u << (x - 8 * k));
        bits[k] = byte;
      }
    }
  }
  // Bit j of mask s is pixel j + s: each shifted mask is the unshifted one moved down by s bits
  // across its bytes (the pixels are read once, not eight times, as the harpoons' pictures are
  // remade every frame). Rows lie end to end, so the whole mask moves at once and each row's
  // spare byte, which took bits of the next row, is cleared after.
  for (int s = 1; s < 8; ++s) {
    CollisionMask* mask = masks[s].get();
    if (!mask) continue;
    if (!unshifted) {
      // The unshifted mask had no memory: this one from the pixels.
      for (int32_t y = 0; y < height(); ++y) {
        const uint8_t* row = pixels.row(y);
        uint8_t* bits = mask->row(y);
        for (int32_t k = 0; k < bytesPerRow; ++k) bits[k] = 0;
        for (int32_t x = s; x < width(); ++x)
          if (row[x] != kTransparentIndex) bits[(x - s) / 8] |= uint8_t(1u << ((x - s) % 8));
      }
      continue;
    }
    const uint8_t* from = unshifted->data;
    uint8_t* bits = mask->data;
    const int32_t count = bytesPerRow * height();
    for (int32_t i = 0; i + 1 < count; ++i)
      bits[i] = uint8_t((from[i] >> s) | (from[i + 1] << (8 - s)));
    for (int32_t y = 0; y < height(); ++y) bits[y * bytesPerRow + bytesPerRow - 1] = 0;
  }
}

void Image::discardCollisionMasks() {
  for (auto& mask : masks) mask.reset();
}

namespace {

// Visits the runs of every row in order: transparent first (possibly empty), then alternating.
template <typename Visit>
void forEachRun(const ByteGrid& pixels, Visit visit) {
  for (int32_t y = 0; y < pixels.height; ++y) {
    const uint8_t* row = pixels.row(y);
    bool opaque = false;
    for (int32_t x = 0; x < pixels.width; opaque = !opaque) {
      int32_t n = 0;
      while (x + n < pixels.width && (row[x + n] != kTransparentIndex) == opaque) ++n;
      visit(n);
      x += n;
    }
  }
}

}  // namespace

void Image::buildRunTable() {
  discardRunTable();
  if (!pixels.data) return;
  int32_t count = 0;
  forEachRun(pixels, [&](int32_t) { ++count; });
  if (count > pixels.byteCount / 4) return;
  auto table = std::make_unique<RunTable>();
  table->width = width();
  table->height = height();
  table->runs.reserve(size_t(count));
  forEachRun(pixels, [&](int32_t n) { table->runs.push_back(n); });
  runTable = std::move(table);
}

void Image::discardRunTable() {
  runTable.reset();
}

void Image::mirrorHorizontal() {
  for (int32_t y = 0; y < height(); ++y) {
    uint8_t* row = pixels.row(y);
    for (int32_t x = 0; x < width() / 2; ++x) std::swap(row[x], row[width() - 1 - x]);
  }
}

void Image::rotateQuarterTurn() {
  if (!pixels.data) return;
  Image turned(width(), height());
  turned.fill(kTransparentIndex);
  for (int32_t y = 0; y < height(); ++y)
    for (int32_t x = 0; x < width(); ++x) {
      const int32_t column = height() - 1 - y;
      const int32_t row = x;
      if (turned.pixels.contains(column, row)) turned.pixels.set(column, row, pixels.get(x, y));
    }
  blitOpaque(turned, 0, 0);
}
