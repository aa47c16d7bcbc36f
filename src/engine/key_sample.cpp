// One read of the key-state seam per key and frame.
#include "engine/key_sample.h"

#include "sys/key_state.h"

// Folds the key-state seam's answers for one frame into a single byte of key bits, which the frame
// loop hands on to the keyboard device.
KeySample readKeySample() {
  sys::KeyState& keys = sys::use<sys::KeyState>();
  KeySample sample;
  if (keys.gameWindowInFront()) {
    const struct {
      int key;
      KeyBit bit;
    } order[] = {{sys::kKeyRight, KeyBitRight}, {sys::kKeyDown, KeyBitDown},
                 {sys::kKeyLeft, KeyBitLeft},   {sys::kKeyUp, KeyBitUp},
                 {sys::kKeySpace, KeyBitSpace}, {sys::kKeyReturn, KeyBitEnter}};
    for (const auto& k : order)
      if (keys.downOrPressed(k.key)) sample.bits |= k.bit;
  } else {
    // Lets pollSample tell keys that were not read from keys that are up.
    sample.bits |= KeyBitNotInFront;
  }
  if (keys.downOrPressed(sys::kKeyF1)) sample.bits |= KeyBitF1;
  return sample;
}
