// The drawn front ends' routing of keys.
#include "shell/key_routing.h"

#include "shell/drawn_window.h"

void KeyRouting::key(bool down, int virtualKey, const ShellKeyEvent& shellKey, bool isAlt) {
  // Asked before window.key runs, since this very key may open or close the menu.
  const bool toGame = window.gameHearsKeys() && !shellKey.ctrl && !shellKey.alt;
  if (virtualKey && (toGame || !down)) gameKeys(virtualKey, down);
  if (down && shellKey.key != ShellKey::None) {
    window.key(shellKey);
    // Another named key pressed during Alt keeps its release from opening the menu.
    altAlone = false;
  }
  if (!isAlt) return;
  if (down) {
    altAlone = true;
  } else if (altAlone) {
    ShellKeyEvent alt;
    alt.key = ShellKey::Alt;
    window.key(alt);
    altAlone = false;
  }
}
