// Native stand-in for menus: a menu bar and its drop-downs as records in memory, attached to a
// made-up window handle, so the catalogue's menu translation runs and is checked natively.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sys/window_handle.h"

namespace sys {

struct MemoryMenu {
  struct Item {
    std::string text;
    uint32_t id = 0xFFFFFFFFu;            // the command; none for a drop-down item
    std::unique_ptr<MemoryMenu> subMenu;  // the drop-down, or none
  };
  MemoryMenu();
  ~MemoryMenu();
  MemoryMenu(const MemoryMenu&) = delete;
  MemoryMenu& operator=(const MemoryMenu&) = delete;

  // Appends a command item, or a drop-down item that owns a new menu (returned).
  void addCommand(const std::string& text, uint32_t id);
  MemoryMenu& addDropDown(const std::string& text);

  std::vector<Item> items;
  int32_t redraws = 0;  // DrawMenuBar calls on the window of this menu bar
};

// The menu bar that the window shows from now on; nullptr detaches it. The menu is borrowed and
// must be detached before it goes.
void attachMemoryMenu(WindowHandle window, MemoryMenu* menu);

}  // namespace sys
