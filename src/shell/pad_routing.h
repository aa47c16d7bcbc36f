// How a drawn front end hands its game pads on, the same in the Linux and the browser programs.
// While the game has the keys, the pads' game keys (engine/pad_mapping.h) go to the key state as
// one more source of held keys, and Guide or the left shoulder opens the menu strip (F10). While
// a menu or a dialog is open, the pads work the shell as its keys do and the game hears none of
// them:
//   d-pad or left stick   the menu: the arrows; a dialog: the focus to the previous (up, left)
//                         or next (down, right) field or button, as Shift+Tab and Tab, except
//                         that up and down scroll a focused read-only text, as the arrows do
//   South, Start          Enter: the focused button, the default one, the menu's item
//   East                  Escape: Cancel, or the menu closed
//   Guide, left shoulder  F10: the menu closed again
// A direction held down repeats, as a held key does. Buttons still held when the shell lets go
// reach the game only once pressed again.
#pragma once

#include <cstdint>

#include "engine/pad_mapping.h"
#include "engine/pad_state.h"

class DrawnWindow;

class PadRouting {
 public:
  // Where the pads' held game keys go: the key state's held-key mask, bit i for
  // sys::kHeldKeyOrder[i] (sys/drawn/event_keys.h).
  using HeldKeys = void (*)(uint32_t heldMask);
  static constexpr uint32_t kRepeatDelayMs = 400;
  static constexpr uint32_t kRepeatEveryMs = 120;

  PadRouting(DrawnWindow& window, HeldKeys heldKeys) : window(window), heldKeys(heldKeys) {}

  // Every pad's state now, once a frame before the frame reads its keys (and as often while a
  // dialog waits); nowMs from a steady clock.
  void poll(const PadState (&pads)[kMaxPads], uint32_t nowMs);

 private:
  // What the pads together hold for the shell, as bits of Control.
  uint32_t shellControls(const PadState (&pads)[kMaxPads]) const;
  void toShell(uint32_t pressed);

  DrawnWindow& window;
  HeldKeys heldKeys;
  PadMapping mapping;
  uint32_t previous = 0;
  uint32_t repeatBit = 0;  // the direction that repeats while held
  uint32_t repeatAt = 0;
};
