// Caption buttons: the caption rules and the push button behind each one.
#include "platform/caption_button.h"

#include <cstring>

// Keeps caption, size and position as plain fields that createWindow hands to the push button;
// later captions and moves go on to the window, while a new size reaches it with the next
// moveWindowBy.
CaptionButton::CaptionButton(const char* text, uint16_t id) {
  setCaption(text);
  setCommand(id);
  setXY(0, 0);
  setSize(100, 30);
}

CaptionButton::~CaptionButton() = default;

void CaptionButton::setCaption(const char* text) {
  if (!text) text = "";
  if (std::strlen(text) >= size_t(kCaptionSize)) text = "caption to long";
  std::strncpy(caption_, text, sizeof caption_ - 1);
  caption_[sizeof caption_ - 1] = '\0';
  if (child()) button->setText(caption_);
}

void CaptionButton::setSize(int32_t widthIn, int32_t heightIn) {
  width = widthIn;
  height = heightIn;
  multiLine = height > 45;
}

void CaptionButton::createWindow(sys::WindowHandle parentWindow) {
  parent = parentWindow;
  button = sys::make<sys::PushButton>();
  const bool wraps = std::strchr(caption_, '\n') != nullptr || multiLine;
  button->create(parent, caption_, wraps, pixelX, pixelY, width, height);
}

void CaptionButton::moveWindowBy(int32_t dx, int32_t dy) {
  // The stored position stays unchanged, so dx and dy are totals, not steps: two calls with 5
  // leave the window 5 off, not 10.
  if (child()) button->move(pixelX + dx, pixelY + dy, width, height);
}
