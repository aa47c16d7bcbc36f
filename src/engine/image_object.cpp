// Image objects: showing an image or a set member, bounds, and the box and pixel-exact tests.
#include "engine/image_object.h"

#include <algorithm>

#include "gfx/image.h"
#include "gfx/image_set.h"

ImageObject::ImageObject(Image* shown) {
  setPosition(100, 100, 100);
  setImage(shown);
}

ImageObject::ImageObject(ImageSet* set) : imageSet(set) {
  setPosition(100, 100, 100);
  showFrame(0);
}

void ImageObject::setImage(Image* shown) {
  // An object keeps showing something: without an image there is nothing to switch to.
  if (!shown) return;
  image = shown;
  hotX = shown->hotX;
  hotY = shown->hotY;
  boxOffset = PixelRect{shown->boxLeft, shown->boxTop, shown->boxRight, shown->boxBottom};
  boundsDirty = true;
}

void ImageObject::showFrame(int32_t index) {
  if (!imageSet) return;
  setImage(imageSet->get(index));
  shownFrame = imageSet->currentIndex();
}

void ImageObject::updateBounds() {
  if (!boundsDirty) return;
  box = PixelRect{pixelX + boxOffset.left - hotX, pixelY + boxOffset.top - hotY,
                  pixelX + boxOffset.right - hotX, pixelY + boxOffset.bottom - hotY};
  imageRect.left = pixelX - hotX;
  imageRect.top = pixelY - hotY;
  imageRect.right = imageRect.left + (image ? image->width() : 0) - 1;
  imageRect.bottom = imageRect.top + (image ? image->height() : 0) - 1;
  boundsDirty = false;
}

namespace {

// The first mask row an object compares: its mask for the intersection's left column, from
// the intersection's top row and the byte holding its left column. None when the image has no
// such mask or the mask is too small for `bytes` x `rows` (masks copied from another image).
const uint8_t* maskRow(const ImageObject& object, int32_t x0, int32_t y0, int32_t bytes,
                       int32_t rows, int32_t& stride) {
  const int32_t dx = x0 - object.imageRect.left;
  const int32_t dy = y0 - object.imageRect.top;
  const CollisionMask* mask = object.image->masks[dx % 8].get();
  if (!mask || !mask->data) return nullptr;
  if (dx / 8 + bytes > mask->bytesPerRow() || dy + rows > mask->height) return nullptr;
  stride = mask->stride;
  return mask->row(dy) + dx / 8;
}

}  // namespace

bool ImageObject::overlaps(ImageObject& other) {
  if (!image || !other.image) return false;
  updateBounds();
  other.updateBounds();
  const PixelRect& a = box;
  const PixelRect& b = other.box;
  if (b.left > a.right || b.right < a.left || b.top > a.bottom || b.bottom < a.top) return false;
  if (!pixelCollision || !other.pixelCollision) return true;
  if (!image->hasCollisionMasks() || !other.image->hasCollisionMasks()) return true;

  const int32_t x0 = std::max(imageRect.left, other.imageRect.left);
  const int32_t y0 = std::max(imageRect.top, other.imageRect.top);
  const int32_t x1 = std::min(imageRect.right, other.imageRect.right);
  const int32_t y1 = std::min(imageRect.bottom, other.imageRect.bottom);
  const int32_t rows = y1 - y0 + 1;
  const int32_t bytes = (x1 - x0 + 1 + 7) / 8;
  if (rows <= 0 || bytes <= 0) return false;

  int32_t strideA = 0;
  int32_t strideB = 0;
  const uint8_t* rowA = maskRow(*this, x0, y0, bytes, rows, strideA);
  const uint8_t* rowB = maskRow(other, x0, y0, bytes, rows, strideB);
  // Masks that do not fit their image cannot be trusted: the boxes decide.
  if (!rowA || !rowB) return true;
  for (int32_t r = 0; r < rows; ++r, rowA += strideA, rowB += strideB)
    for (int32_t k = 0; k < bytes; ++k)
      if (rowA[k] & rowB[k]) return true;
  return false;
}

void ImageObject::draw() {
  if (visible && !expired && image && target) target->blit(*image, pixelX - hotX, pixelY - hotY);
}
