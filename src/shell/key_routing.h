// How a drawn front end hands the keys of its window on, the same in the Linux and the browser
// programs: the game hears its keys only while no menu or dialog has them and neither Ctrl nor
// Alt is held, and letting a key go always reaches it, so no key stays held; the shell hears
// every key it has a name for; Alt pressed and let go on its own opens the menu, as in Windows.
#pragma once

#include "shell/shell_keys.h"

class DrawnWindow;

class KeyRouting {
 public:
  // Where the game's keys go (the key state seam's back end of the front end).
  using GameKeys = void (*)(int virtualKey, bool down);

  KeyRouting(DrawnWindow& window, GameKeys gameKeys) : window(window), gameKeys(gameKeys) {}

  // A key went down or up: the game's virtual-key code for it (0 for none), the shell's name of
  // it with the modifiers held, and whether it is an Alt key itself.
  void key(bool down, int virtualKey, const ShellKeyEvent& shellKey, bool isAlt);

 private:
  DrawnWindow& window;
  GameKeys gameKeys;
  bool altAlone = false;  // Alt is held and no other key was pressed since
};
