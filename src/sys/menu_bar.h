// Seam: the menu bar of a window and its drop-down menus, read and relabelled item by item.
#pragma once

#include <cstdint>

#include "sys/seam.h"
#include "sys/window_handle.h"

namespace sys {

class MenuBar {
 public:
  virtual ~MenuBar() = default;
  // The window's menu bar (GetMenu); none when it has none.
  virtual MenuHandle menuOf(WindowHandle window) = 0;
  // True when the handle names a menu that exists (IsMenu).
  virtual bool isMenu(MenuHandle menu) = 0;
  // How many items the menu has (GetMenuItemCount); 0 on failure.
  virtual int32_t itemCount(MenuHandle menu) = 0;
  // The text of the item at position (GetMenuStringA by position), at most size - 1 bytes and a
  // terminator; an empty text on failure. size is at least 1.
  virtual void itemText(MenuHandle menu, int32_t position, char* buffer, int32_t size) = 0;
  // The command of the item at position (GetMenuItemID); 0xFFFFFFFF for a drop-down item.
  virtual uint32_t itemId(MenuHandle menu, int32_t position) = 0;
  // The drop-down menu hanging from the item at position (GetSubMenu); none for a command item.
  virtual MenuHandle subMenu(MenuHandle menu, int32_t position) = 0;
  // Gives the item at position a new text, keeping its command or its drop-down menu (ModifyMenuA
  // by position as a string item).
  virtual void setItemText(MenuHandle menu, int32_t position, const char* text) = 0;
  // Redraws the window's menu bar so that new texts show at once (DrawMenuBar).
  virtual void redraw(WindowHandle window) = 0;
};

// The platform's back end (Win32 layer or null layer); the core reaches it with use<MenuBar>().
template <>
MenuBar& platform<MenuBar>();

}  // namespace sys
