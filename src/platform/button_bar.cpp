// The button column's layout, windows and click lookup.
#include "platform/button_bar.h"

#include "platform/caption_button.h"

// Stacks caption buttons downward from a starting point, so setLayout has to run before the first
// addButton; calling it again restarts the stack at the new point and leaves buttons already
// placed where they are.
void ButtonBar::setLayout(int32_t x, int32_t y, int32_t widthIn) {
  nextX = x;
  nextY = y;
  columnWidth = widthIn;
  laidOut = true;
}

void ButtonBar::addButton(CaptionButton* button, int32_t height) {
  if (!laidOut || !button) return;
  button->setSize(columnWidth, height);
  button->setXY(float(nextX), float(nextY));
  nextY += height;
  pushBack(button);
}

void ButtonBar::createButtons(sys::WindowHandle parentWindow) {
  for (SceneObject* o = first(); o; o = next())
    static_cast<CaptionButton*>(o)->createWindow(parentWindow);
}

uint16_t ButtonBar::commandFor(sys::WindowHandle childWindow) {
  uint16_t command = 0;
  // A button whose window is not made yet has a null child(), so a null argument would match it.
  if (!childWindow) return 0;
  for (SceneObject* o = first(); o; o = next()) {
    auto* button = static_cast<CaptionButton*>(o);
    if (button->child() == childWindow) command = button->command;
  }
  return command;
}

void ButtonBar::moveAll(int32_t dx, int32_t dy) {
  for (SceneObject* o = first(); o; o = next())
    static_cast<CaptionButton*>(o)->moveWindowBy(dx, dy);
}
