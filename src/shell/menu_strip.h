// The menu bar of the drawn front ends: the window's menu (through the menu seam, so the
// catalogue translates it as it does the real one) drawn as a strip above the picture, with its
// drop-downs, worked with the pointer or the keyboard (F10, arrows, Enter, Escape). Each item
// shows the key of its command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/rgb_canvas.h"
#include "shell/shell_keys.h"
#include "sys/window_handle.h"

class ShellFont;

class MenuStrip {
 public:
  static constexpr int32_t kHeight = 16;

  explicit MenuStrip(const ShellFont& font) : font(font) {}
  // The window whose menu bar is shown.
  void attach(sys::WindowHandle windowIn) {
    window = windowIn;
    refresh();
  }
  // Reads the menu again (after its texts changed).
  void refresh();
  bool isOpen() const { return openIndex >= 0; }
  void close();

  // Input while open (and F10 or Alt to open it); each returns the command chosen, 0 for none.
  uint16_t key(const ShellKeyEvent& event);
  uint16_t pointerButton(bool down, int32_t x, int32_t y);
  void pointerMoved(int32_t x, int32_t y);
  // Whether the point is on the strip or on the open drop-down.
  bool covers(int32_t x, int32_t y) const;

  void draw(RgbCanvas& canvas) const;

 private:
  struct Entry {
    std::string text;
    uint16_t command = 0;
  };
  struct DropDown {
    std::string text;
    int32_t x = 0, width = 0;  // of the title on the strip
    std::vector<Entry> items;
  };
  struct Box {
    int32_t x = 0, y = 0, width = 0, height = 0;
  };
  Box boxOf(const DropDown& dropDown) const;
  int32_t topAt(int32_t x, int32_t y) const;
  int32_t itemAt(int32_t x, int32_t y) const;
  void open(int32_t index);

  const ShellFont& font;
  sys::WindowHandle window = nullptr;
  std::vector<DropDown> menus;
  int32_t openIndex = -1;
  int32_t hot = -1;          // the highlighted item of the open drop-down
  int32_t pressedItem = -1;  // the item the pointer went down on
};
