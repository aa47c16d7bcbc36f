// A fixed picture drawn with its top-left corner at the object's position.
#pragma once

#include "engine/scene_object.h"

class ImageSet;

class PictureObject : public SceneObject {
 public:
  explicit PictureObject(Image* image);
  explicit PictureObject(ImageSet* set);  // shows member 0

  void setFrame(int32_t index);
  void draw() override;

  Image* image = nullptr;        // borrowed
  ImageSet* imageSet = nullptr;  // borrowed
};
