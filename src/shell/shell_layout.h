// The menu and the dialogs of the drawn front ends, read from the layouts made out of the Windows
// program's resource scripts (tools/layouts/make_layouts.py), so both programs show the same items,
// controls, positions and keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Style bits of the controls, as the resource scripts give them.
constexpr uint32_t kStyleMultiLine = 0x4;
constexpr uint32_t kStylePassword = 0x20;
constexpr uint32_t kStyleReadOnly = 0x800;
constexpr uint32_t kStyleTabStop = 0x10000;
constexpr uint32_t kStyleSystemMenu = 0x80000;  // of a dialog: it has a close box
constexpr uint32_t kStyleVerticalScroll = 0x200000;

struct DialogControl {
  enum Kind : uint8_t { PushButton = 1, DefaultButton, Edit, GroupBox, StaticText };
  Kind kind = PushButton;
  uint16_t id = 0;
  int16_t x = 0, y = 0, width = 0, height = 0;  // dialog units
  uint32_t style = 0;
  std::string text;  // Latin-1
};

struct DialogLayout {
  uint16_t width = 0, height = 0;  // dialog units
  uint32_t style = 0;
  std::string caption;
  std::vector<DialogControl> controls;
};

struct MenuLayout {
  struct Item {
    uint16_t command = 0;
    std::string text;
  };
  struct DropDown {
    std::string text;
    std::vector<Item> items;
  };
  std::vector<DropDown> dropDowns;
};

// Parse the bytes of a layout; false, leaving out as it was, for anything but a whole, well-formed
// layout of that kind.
bool parseDialogLayout(const uint8_t* data, uint32_t size, DialogLayout& out);
bool parseMenuLayout(const uint8_t* data, uint32_t size, MenuLayout& out);
// The layout resource of that id (resources or a loose file layout_<id>.bin), parsed.
bool loadDialogLayout(uint16_t id, DialogLayout& out);
bool loadMenuLayout(uint16_t id, MenuLayout& out);
