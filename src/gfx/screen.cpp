// Where the screen image is found.
#include "gfx/screen.h"

namespace {
Image* theScreen = nullptr;
}  // namespace

Image* screen() {
  return theScreen;
}

void setScreen(Image* image) {
  theScreen = image;
}
