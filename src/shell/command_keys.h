// The keys of the menu commands in the drawn front ends: each command of the menu can be given
// from the keyboard, and its key is shown beside its menu item.
#pragma once

#include <cstdint>

#include "shell/shell_keys.h"

// The command a key gives while no menu or dialog is open; 0 for none. New game (F1) and Start
// game (Space) are not here: the game and the main loop read those keys themselves.
uint16_t commandForKey(const ShellKeyEvent& event);
// The key to show beside the menu item of that command ("F2", "Ctrl+R"); empty for none.
const char* keyLabelOf(uint16_t command);
// The maximise of the Windows program's window: full screen and back.
bool isFullScreenKey(const ShellKeyEvent& event);
