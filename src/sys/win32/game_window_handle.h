// The game window's handle, for the Win32 seams that need to know which window is the game's.
#pragma once

#include <windows.h>

namespace sys {

void setGameWindowHandle(HWND window);
HWND gameWindowHandle();

}  // namespace sys
