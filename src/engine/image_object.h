// A scene object that shows one image (or a member of an image set) centred on its hot spot,
// with a collision box and an optional pixel-exact test.
#pragma once

#include "engine/scene_object.h"

class ImageSet;

struct PixelRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

class ImageObject : public SceneObject {
 public:
  explicit ImageObject(Image* image);
  explicit ImageObject(ImageSet* set);  // the set must hold at least one image

  void setImage(Image* shown);
  void showFrame(int32_t index);
  void setPixelCollision(bool on) { pixelCollision = on; }
  void updateBounds();
  bool overlaps(ImageObject& other);
  void draw() override;

  bool visible = true;
  Image* image = nullptr;  // borrowed
  PixelRect box;
  PixelRect imageRect;
  bool pixelCollision = false;
  ImageSet* imageSet = nullptr;  // borrowed
  int32_t shownFrame = 0;        // the member of imageSet shown, after the selection rule
  int32_t hotX = 0;
  int32_t hotY = 0;
  PixelRect boxOffset;
};
