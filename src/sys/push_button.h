// Seam: one standard push button, a child window of the game window.
#pragma once

#include <cstdint>
#include <memory>

#include "sys/seam.h"
#include "sys/window_handle.h"

namespace sys {

class PushButton {
 public:
  // Leaves the window alone: child windows go with their parent.
  virtual ~PushButton() = default;
  // Makes the child window (CreateWindowExA with class "BUTTON", WS_CHILD | WS_VISIBLE | BS_LEFT,
  // and BS_MULTILINE when multiLine), at (x, y) in the parent's client area with the given size,
  // control id 0, in the parent's instance. False when no window was made.
  virtual bool create(WindowHandle parent, const char* caption, bool multiLine, int32_t x,
                      int32_t y, int32_t width, int32_t height) = 0;
  // The child window; none before a successful create.
  virtual WindowHandle handle() const = 0;
  // The text shown on the button (SetWindowTextA); nothing without a window.
  virtual void setText(const char* text) = 0;
  // Moves and resizes the button and repaints it (MoveWindow with repaint); nothing without a
  // window.
  virtual void move(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
};

// A new PushButton of the platform's back end; the core makes one with make<PushButton>().
template <>
std::unique_ptr<PushButton> makePlatform<PushButton>();

}  // namespace sys
