// The keyboard of the drawn front ends (the Linux and the browser programs): the window's event
// pump reports the keys the game reads, the key state seam answers from what it was told. Both
// run on the main thread.
#pragma once

namespace sys {

// A game key (a virtual-key code of sys/key_state.h) went down or up.
void reportKey(int virtualKey, bool down);
// Whether the game window has the keyboard focus.
void reportWindowInFront(bool inFront);
// Lets every key go, as when the window loses the focus with keys held.
void releaseAllKeys();

}  // namespace sys
