// Seam: the global keyboard state that the input devices poll once per frame.
#pragma once

#include "sys/seam.h"

namespace sys {

// Virtual-key codes the game reads.
enum VirtualKey : int {
  kKeyReturn = 0x0D,
  kKeySpace = 0x20,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeyF1 = 0x70,
};

class KeyState {
 public:
  virtual ~KeyState() = default;
  // True when the key is down now or was pressed since the previous call for that key
  // (GetAsyncKeyState is not 0).
  virtual bool downOrPressed(int virtualKey) = 0;
  // True when the game window is the foreground window.
  virtual bool gameWindowInFront() = 0;
};

// The platform's back end (Win32 layer or null layer); the core reaches it with use<KeyState>().
template <>
KeyState& platform<KeyState>();

}  // namespace sys
