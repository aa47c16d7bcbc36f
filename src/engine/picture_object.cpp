// Fixed pictures, drawn with their top-left corner at the position.
#include "engine/picture_object.h"

#include "gfx/image.h"
#include "gfx/image_set.h"

// Draws one borrowed image at the object's whole-pixel position. A picture made from a set can
// switch members, and an index for which the set answers null keeps the image already shown.
PictureObject::PictureObject(Image* shown) : image(shown) {
  category = CategoryPicture;
  setPosition(0, 0, 200);
}

PictureObject::PictureObject(ImageSet* set) : image(set ? set->get(0) : nullptr), imageSet(set) {
  category = CategoryPicture;
  setPosition(0, 0, 200);
}

void PictureObject::setFrame(int32_t index) {
  if (!imageSet) return;
  if (Image* member = imageSet->get(index)) image = member;
}

void PictureObject::draw() {
  if (image && target) target->blit(*image, pixelX, pixelY);
}
