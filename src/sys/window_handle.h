// The opaque handle of a window (or of one of its menus) as the core passes it around without
// knowing what it is; the Win32 layer casts it to HWND or HMENU.
#pragma once

namespace sys {

using WindowHandle = void*;
using MenuHandle = void*;

}  // namespace sys
