// Keyboard state from GetAsyncKeyState, and the foreground test against the game window.
#include <windows.h>

#include "sys/key_state.h"
#include "sys/win32/game_window_handle.h"

namespace sys {
namespace {

HWND theGameWindow = nullptr;

class Win32KeyState : public KeyState {
 public:
  bool downOrPressed(int virtualKey) override { return GetAsyncKeyState(virtualKey) != 0; }
  bool gameWindowInFront() override {
    return theGameWindow != nullptr && GetForegroundWindow() == theGameWindow;
  }
};

}  // namespace

void setGameWindowHandle(HWND window) {
  theGameWindow = window;
}
HWND gameWindowHandle() {
  return theGameWindow;
}

template <>
KeyState& platform<KeyState>() {
  static Win32KeyState instance;
  return instance;
}

}  // namespace sys
