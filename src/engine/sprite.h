// A moving, animated image object: velocity, a looping frame range with a delay, and blinking.
// Every object of the colliding category is a sprite.
#pragma once

#include "engine/image_object.h"

class Sprite : public ImageObject {
 public:
  explicit Sprite(Image* image);
  explicit Sprite(ImageSet* set);

  void move() override;
  void animate() override;
  void setFrameRange(int32_t first, int32_t last);
  void setFrameDelay(int32_t frames) { frameDelay = frames; }
  void setAnimating(bool on) { animating = on; }
  int32_t currentFrame() const { return frame; }
  void setBlinkPeriod(int32_t frames);
  void setBlinking(bool on);

  bool hit = false;
  Vec3 velocity;
  bool animating = false;
  int32_t frameDelay = 0;
  int32_t frameDelayCounter = 0;
  int32_t frame = 0;
  int32_t firstFrame = 0;
  int32_t lastFrame = 0;
  bool blinking = false;
  int32_t blinkOnFrames = 1;
  int32_t blinkOffFrames = 1;
  int32_t blinkCounter = 0;

 private:
  void advanceFrame();
};
