// Sprites: velocity, a looping frame range with a delay, and blinking.
#include "engine/sprite.h"

#include "gfx/image_set.h"

Sprite::Sprite(Image* image) : ImageObject(image) {
  category = CategorySprite;
  collisionGroups = 1;
}

Sprite::Sprite(ImageSet* set) : ImageObject(set) {
  category = CategorySprite;
  collisionGroups = 1;
  if (set && set->size() > 0) lastFrame = set->size() - 1;
}

void Sprite::move() {
  moveBy(velocity);
}

void Sprite::animate() {
  SceneObject::animate();
  if (animating) advanceFrame();
  if (blinking) {
    if (++blinkCounter >= blinkOnFrames + blinkOffFrames) blinkCounter = 0;
    visible = blinkCounter < blinkOnFrames;
  }
}

void Sprite::advanceFrame() {
  if (++frameDelayCounter <= frameDelay) return;
  frameDelayCounter = 0;
  if (++frame > lastFrame) frame = firstFrame;
  showFrame(frame);
}

void Sprite::setFrameRange(int32_t first, int32_t last) {
  if (first == firstFrame && last == lastFrame) return;
  // Keeping the phase lets a sprite switch between loops of equal length without a jump.
  const int32_t phase = frame - firstFrame;
  firstFrame = first;
  lastFrame = last;
  frame = phase <= last - first ? first + phase : first;
  showFrame(frame);
}

void Sprite::setBlinkPeriod(int32_t frames) {
  blinkOnFrames = blinkOffFrames = frames;
  blinkCounter = 0;
}

void Sprite::setBlinking(bool on) {
  blinking = on;
  if (!on) visible = true;
}
