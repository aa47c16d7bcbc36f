// The drawn game window: composition of picture and shell, and the routing of pointer input.
#include "shell/drawn_window.h"

#include <algorithm>

#include "engine/mouse_device.h"
#include "gfx/image.h"

namespace {

const Rgb kFace = rgb(192, 192, 192);
const Rgb kLight = rgb(255, 255, 255);
const Rgb kShadow = rgb(128, 128, 128);

}  // namespace

DrawnWindow::DrawnWindow(Image* screenIn, MouseDevice* mouseIn)
    : screen(screenIn), mouse(mouseIn), canvas(kCanvasWidth, kCanvasHeight) {
  wantedPalette = &defaultPalette;
}

DrawnWindow::~DrawnWindow() = default;

uint16_t DrawnWindow::takeCommand() {
  const uint16_t command = pendingCommand;
  pendingCommand = 0;
  return command;
}

const RgbCanvas& DrawnWindow::compose() {
  canvas.fillRect(0, 0, kCanvasWidth, kCanvasHeight, kFace);
  drawPicture();
  drawButtons();
  return canvas;
}

void DrawnWindow::drawPicture() {
  if (!screen || screen->width() <= 0 || screen->height() <= 0) return;
  // One table lookup a pixel: the palette's 256 colours as canvas colours.
  Rgb table[256];
  const sys::PaletteColour* colours = wantedPalette->colours();
  for (int i = 0; i < 256; ++i) table[i] = rgb(colours[i].red, colours[i].green, colours[i].blue);
  const int32_t w = std::min(screen->width(), kPictureWidth);
  const int32_t h = std::min(screen->height(), kPictureHeight);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* source = screen->pixels.row(y);
    Rgb* target = canvas.row(kMenuStripHeight + y);
    for (int32_t x = 0; x < w; ++x) target[x] = table[source[x]];
  }
}

void DrawnWindow::drawButtons() {
  for (SceneObject* object = bar.first(); object; object = bar.next()) {
    (void)object;
  }
  canvas.frameRect(0, 0, kCanvasWidth, kMenuStripHeight, kLight, kShadow);
}

void DrawnWindow::pointerMoved(int32_t x, int32_t y) {
  mouse->pointerX = int16_t(x);
  mouse->pointerY = int16_t(y - kMenuStripHeight);
}

void DrawnWindow::pointerButton(int32_t button, bool down, int32_t x, int32_t y) {
  pointerMoved(x, y);
  if (button == 1) mouse->button1Held = down ? 1 : 0;
  if (button == 2) mouse->button2Held = down ? 1 : 0;
}
