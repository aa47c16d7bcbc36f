// The keyboard of the drawn front ends (the Linux and the browser programs): the window's event
// pump reports the keys the game reads, the key state seam answers from what it was told. Besides
// the keyboard's events, other sources of the same keys (the page's touch controls, game pads)
// report the whole set they hold at a time; a key is down while the keyboard or any source holds
// it, so one letting go never releases what another holds. All of it runs on the main thread.
#pragma once

#include <cstdint>

#include "sys/key_state.h"

namespace sys {

// Sources of held game keys other than the keyboard.
enum class KeySource : int { Touch, Pad };
constexpr int kKeySources = 2;

// The game's seven keys in the order of their bits in a held-key mask (the order of the frame's
// key sample bits: engine/key_sample.h).
constexpr int kHeldKeyOrder[] = {kKeyLeft,  kKeyRight,  kKeyUp, kKeyDown,
                                 kKeySpace, kKeyReturn, kKeyF1};
constexpr int kHeldKeyCount = 7;

// A game key (a virtual-key code of sys/key_state.h) went down or up on the keyboard.
void reportKey(int virtualKey, bool down);
// The keys a source holds now, bit i for kHeldKeyOrder[i]: newly held keys count as pressed (a
// tap between two frames is still heard), keys it no longer holds go up unless held elsewhere.
void reportHeldKeys(KeySource source, uint32_t heldMask);
// Whether the game window has the keyboard focus.
void reportWindowInFront(bool inFront);
// Lets every key go, the keyboard's and every source's, as when the window loses the focus with
// keys held; a source that still holds its keys reports them again.
void releaseAllKeys();
// The game keys down now, from the keyboard or any source, as a held-key mask (what the page's
// tests read of the key state; it answers without taking a press).
uint32_t heldKeys();

}  // namespace sys
