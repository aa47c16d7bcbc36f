// Native menus: records in memory, see memory_menu.h. A handle is the address of a MemoryMenu
// that exists; anything else is no menu.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "sys/menu_bar.h"
#include "sys/null/memory_menu.h"

namespace sys {
namespace {

// Keeps menus as records and lets the MenuBar calls read and relabel them through their addresses.
// Two process-wide collections carry the state: the set of existing menus, kept up by MemoryMenu's
// constructor and destructor, and the map from windows to attached menus. Calls that take a menu
// handle check it against the set before touching the record. The destructor leaves the map alone,
// which is why a menu has to be detached first.
std::set<const MemoryMenu*>& liveMenus() {
  static std::set<const MemoryMenu*> menus;
  return menus;
}
std::map<WindowHandle, MemoryMenu*>& attachedMenus() {
  static std::map<WindowHandle, MemoryMenu*> menus;
  return menus;
}

// The cast reads nothing at the address; the set decides whether the pointer may be used. Null is
// never in the set, so it is no menu either.
MemoryMenu* live(MenuHandle handle) {
  auto* menu = static_cast<MemoryMenu*>(handle);
  return liveMenus().count(menu) ? menu : nullptr;
}

// With three items, position 2 finds the last one, while 3 and -1 give nullptr.
MemoryMenu::Item* itemAt(MenuHandle handle, int32_t position) {
  MemoryMenu* menu = live(handle);
  if (!menu || position < 0 || size_t(position) >= menu->items.size()) return nullptr;
  return &menu->items[size_t(position)];
}

class MemoryMenuBar : public MenuBar {
 public:
  MenuHandle menuOf(WindowHandle window) override {
    auto found = attachedMenus().find(window);
    return found == attachedMenus().end() ? nullptr : found->second;
  }
  bool isMenu(MenuHandle menu) override { return live(menu) != nullptr; }
  int32_t itemCount(MenuHandle menu) override {
    MemoryMenu* m = live(menu);
    return m ? int32_t(m->items.size()) : 0;
  }
  void itemText(MenuHandle menu, int32_t position, char* buffer, int32_t size) override {
    buffer[0] = '\0';
    const MemoryMenu::Item* item = itemAt(menu, position);
    if (!item) return;
    // One byte is kept for the terminator: with size 4, "Game" becomes "Gam".
    const size_t length = std::min(item->text.size(), size_t(size - 1));
    std::memcpy(buffer, item->text.data(), length);
    buffer[length] = '\0';
  }
  uint32_t itemId(MenuHandle menu, int32_t position) override {
    const MemoryMenu::Item* item = itemAt(menu, position);
    return item && !item->subMenu ? item->id : 0xFFFFFFFFu;
  }
  MenuHandle subMenu(MenuHandle menu, int32_t position) override {
    const MemoryMenu::Item* item = itemAt(menu, position);
    return item ? item->subMenu.get() : nullptr;
  }
  void setItemText(MenuHandle menu, int32_t position, const char* text) override {
    if (MemoryMenu::Item* item = itemAt(menu, position)) item->text = text;
  }
  void redraw(WindowHandle window) override {
    // live also turns away the null that menuOf gives for a window without a menu.
    if (MemoryMenu* menu = live(menuOf(window))) ++menu->redraws;
  }
};

}  // namespace

MemoryMenu::MemoryMenu() {
  liveMenus().insert(this);
}

MemoryMenu::~MemoryMenu() {
  liveMenus().erase(this);
}

void MemoryMenu::addCommand(const std::string& text, uint32_t id) {
  items.push_back(Item{text, id, nullptr});
}

MemoryMenu& MemoryMenu::addDropDown(const std::string& text) {
  // The new menu has its own heap allocation, so the returned reference stays good when items
  // grows and moves its elements.
  items.push_back(Item{text, 0xFFFFFFFFu, std::make_unique<MemoryMenu>()});
  return *items.back().subMenu;
}

void attachMemoryMenu(WindowHandle window, MemoryMenu* menu) {
  if (menu)
    attachedMenus()[window] = menu;
  else
    attachedMenus().erase(window);
}

template <>
MenuBar& platform<MenuBar>() {
  static MemoryMenuBar instance;
  return instance;
}

}  // namespace sys
