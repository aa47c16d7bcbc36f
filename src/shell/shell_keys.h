// The keys the drawn shell hears from its front end (menus, dialogs, text fields and the keys of
// the menu items), independent of how the front end names them.
#pragma once

#include <cstdint>

enum class ShellKey : uint8_t {
  None,
  Letter,  // a letter key, named in ShellKeyEvent::letter (upper case)
  Tab,
  Enter,
  Escape,
  Space,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  Backspace,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Alt,  // the Alt key alone, released: opens the menu as in Windows
};

struct ShellKeyEvent {
  ShellKey key = ShellKey::None;
  char letter = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};
