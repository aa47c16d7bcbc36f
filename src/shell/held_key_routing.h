// How a drawn front end hands on the game keys that a source other than the keyboard holds (the
// page's touch controls), reported each time as the whole set it holds: as with the keyboard's
// keys (key_routing.h), the game hears a newly held key only while no menu or dialog has the keys,
// and letting a key go always reaches it, so none stays held; a key taken while the menu or a
// dialog had the keys stays away from the game until it is held anew. While the menu or a dialog
// is open, a newly held key is that key pressed in the shell: Enter answers a dialog, Space
// presses its focused button, the arrows walk the menu.
#pragma once

#include <cstdint>
#include <functional>

#include "shell/shell_keys.h"

class DrawnWindow;

class HeldKeyRouting {
 public:
  // The set the game hears from the source now, bits in the order of the frame's key sample:
  // Left, Right, Up, Down, Space, Enter, F1 (engine/key_sample.h).
  using GameKeys = std::function<void(uint32_t heldMask)>;
  // A key pressed in the menu or a dialog.
  using ShellKeys = std::function<void(const ShellKeyEvent& key)>;

  HeldKeyRouting(const DrawnWindow& window, GameKeys gameKeys, ShellKeys shellKeys)
      : window(window), gameKeys(std::move(gameKeys)), shellKeys(std::move(shellKeys)) {}

  // The source holds these keys now.
  void held(uint32_t heldMask);
  // The keys the source held at its last report, and those of them the game hears.
  uint32_t heldNow() const { return held_; }
  uint32_t heardNow() const { return heard; }

 private:
  const DrawnWindow& window;
  GameKeys gameKeys;
  ShellKeys shellKeys;
  uint32_t held_ = 0;
  uint32_t heard = 0;
};
