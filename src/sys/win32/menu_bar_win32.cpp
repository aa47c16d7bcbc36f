// Menus of the system: the game window's menu bar and its drop-downs.
#include <windows.h>

#include "sys/menu_bar.h"

namespace sys {
namespace {

// Reads and edits a window's menu bar through opaque handles, which asMenu turns back into HMENU
// for the Win32 calls. A caller gets the bar from menuOf, walks down with subMenu, and addresses
// items by zero-based position, not by command ID. No state is kept here. Text changed on the bar
// itself needs redraw afterwards to show.
HMENU asMenu(MenuHandle menu) {
  return static_cast<HMENU>(menu);
}

class Win32MenuBar : public MenuBar {
 public:
  MenuHandle menuOf(WindowHandle window) override { return GetMenu(static_cast<HWND>(window)); }
  bool isMenu(MenuHandle menu) override { return menu && IsMenu(asMenu(menu)); }
  int32_t itemCount(MenuHandle menu) override {
    const int count = GetMenuItemCount(asMenu(menu));
    // GetMenuItemCount gives -1 on failure, so a bad handle reads as an empty menu and a counting
    // loop ends at once.
    return count > 0 ? count : 0;
  }
  void itemText(MenuHandle menu, int32_t position, char* buffer, int32_t size) override {
    buffer[0] = '\0';
    if (GetMenuStringA(asMenu(menu), UINT(position), buffer, size, MF_BYPOSITION) <= 0)
      buffer[0] = '\0';
  }
  uint32_t itemId(MenuHandle menu, int32_t position) override {
    // An item that opens a drop-down has no command ID: the -1 from Windows comes back as
    // 0xFFFFFFFF.
    return GetMenuItemID(asMenu(menu), position);
  }
  MenuHandle subMenu(MenuHandle menu, int32_t position) override {
    return GetSubMenu(asMenu(menu), position);
  }
  void setItemText(MenuHandle menu, int32_t position, const char* text) override {
    // A string item keeps its command, or its drop-down when MF_POPUP names it again.
    const HMENU dropDown = GetSubMenu(asMenu(menu), position);
    const UINT flags = MF_BYPOSITION | MF_STRING | (dropDown ? MF_POPUP : 0);
    const UINT_PTR idOrMenu =
        dropDown ? reinterpret_cast<UINT_PTR>(dropDown) : GetMenuItemID(asMenu(menu), position);
    ModifyMenuA(asMenu(menu), UINT(position), flags, idOrMenu, text);
  }
  void redraw(WindowHandle window) override { DrawMenuBar(static_cast<HWND>(window)); }
};

}  // namespace

template <>
MenuBar& platform<MenuBar>() {
  static Win32MenuBar instance;
  return instance;
}

}  // namespace sys
