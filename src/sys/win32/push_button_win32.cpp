// Push buttons as standard "BUTTON" child windows of the game window.
#include <windows.h>

#include "sys/push_button.h"

namespace sys {
namespace {

// Wraps one native button, made as a visible child of the given parent window. create comes first;
// until it has succeeded handle returns null, and setText and move do nothing.
class Win32PushButton : public PushButton {
 public:
  bool create(WindowHandle parentIn, const char* caption, bool multiLine, int32_t x, int32_t y,
              int32_t width, int32_t height) override {
    const HWND parent = static_cast<HWND>(parentIn);
    DWORD style = WS_CHILD | WS_VISIBLE | BS_LEFT;
    if (multiLine) style |= BS_MULTILINE;
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    // The null menu argument gives the button control ID 0, so the parent's WM_COMMAND handler has
    // to tell buttons apart by window handle. Position and size are in the parent's client
    // coordinates.
    child = CreateWindowExA(0, "BUTTON", caption, style, x, y, width, height, parent, nullptr,
                            instance, nullptr);
    return child != nullptr;
  }
  WindowHandle handle() const override { return child; }
  void setText(const char* text) override {
    if (child) SetWindowTextA(child, text);
  }
  void move(int32_t x, int32_t y, int32_t width, int32_t height) override {
    if (child) MoveWindow(child, x, y, width, height, TRUE);
  }

 private:
  HWND child = nullptr;
};

}  // namespace

template <>
std::unique_ptr<PushButton> makePlatform<PushButton>() {
  return std::make_unique<Win32PushButton>();
}

}  // namespace sys
