// The keyboard device over the key-state seam.
#include "engine/keyboard_device.h"

#include "sys/key_state.h"

namespace {
// The order in which arrow keys are read and handled: Left and Up after Right and Down, so that
// a left and a right press in one poll give -1.
constexpr int32_t kArrowKeys[4] = {sys::kKeyRight, sys::kKeyDown, sys::kKeyLeft, sys::kKeyUp};
}  // namespace

KeyboardDevice::KeyboardDevice() {
  clearOutputs();
}

// With previous cleared, an arrow still down at the next poll counts as a new press and enters
// recentKeys again. The held flags stay, so a Space or Enter kept down does not press twice.
void KeyboardDevice::clearOutputs() {
  InputDevice::clearOutputs();
  for (auto& key : recentKeys) key = 0;
  for (auto& state : previous) state = false;
}

void KeyboardDevice::pushRecent(int32_t key) {
  for (int i = 3; i > 0; --i) recentKeys[i] = recentKeys[i - 1];
  recentKeys[0] = key;
}

// Closes the gap so the remaining keys keep their order; a key that is not in the list changes
// nothing.
void KeyboardDevice::removeRecent(int32_t key) {
  for (int i = 0; i < 4; ++i) {
    if (recentKeys[i] != key) continue;
    for (int j = i; j < 3; ++j) recentKeys[j] = recentKeys[j + 1];
    recentKeys[3] = 0;
    return;
  }
}

int32_t KeyboardDevice::recencyOf(int32_t key) const {
  for (int i = 0; i < 4; ++i)
    if (recentKeys[i] == key) return i;
  // An absent key ranks behind all four places, so a listed key wins against it.
  return 4;
}

KeyboardMemory KeyboardDevice::memory() const {
  KeyboardMemory m{button1Held, button1Pressed,
                   button2Held, button2Pressed,
                   dirX,        dirY,
                   dirXPressed, dirYPressed,
                   {},          {}};
  for (int i = 0; i < 4; ++i) {
    m.recentKeys[i] = recentKeys[i];
    m.previous[i] = previous[i];
  }
  return m;
}

void KeyboardDevice::restore(const KeyboardMemory& m) {
  button1Held = m.button1Held;
  button1Pressed = m.button1Pressed;
  button2Held = m.button2Held;
  button2Pressed = m.button2Pressed;
  dirX = m.dirX;
  dirY = m.dirY;
  dirXPressed = m.dirXPressed;
  dirYPressed = m.dirYPressed;
  for (int i = 0; i < 4; ++i) {
    recentKeys[i] = m.recentKeys[i];
    previous[i] = m.previous[i];
  }
}

void KeyboardDevice::poll() {
  pollSample(readKeySample());
}

void KeyboardDevice::pollSample(const KeySample& sample) {
  // Behind another window the outputs, held flags and recency list all stay as the previous poll
  // left them.
  if (!sample.inFront()) return;
  // In the order of kArrowKeys.
  const bool down[4] = {sample.has(KeyBitRight), sample.has(KeyBitDown), sample.has(KeyBitLeft),
                        sample.has(KeyBitUp)};
  const bool space = sample.has(KeyBitSpace);
  const bool enter = sample.has(KeyBitEnter);

  dirXPressed = dirYPressed = 0;
  for (int i = 0; i < 4; ++i) {
    if (down[i] && !previous[i]) {
      pushRecent(kArrowKeys[i]);
      switch (kArrowKeys[i]) {
        case sys::kKeyRight:
          dirXPressed = 1;
          break;
        case sys::kKeyDown:
          dirYPressed = 1;
          break;
        case sys::kKeyLeft:
          dirXPressed = -1;
          break;
        default:
          dirYPressed = -1;
          break;
      }
    } else if (!down[i]) {
      removeRecent(kArrowKeys[i]);
    }
  }
  // Compares with the held flags of the previous poll, so this must run before they are
  // overwritten below.
  button1Pressed = (space && !button1Held) ? 1 : 0;
  button2Pressed = (enter && !button2Held) ? 1 : 0;

  const bool right = down[0], downKey = down[1], left = down[2], up = down[3];
  dirX = 0;
  if (right) dirX = 1;
  // Example: with Right held, pressing Left makes the list Left, Right; rank 0 beats 1 and dirX is
  // -1. Releasing Left removes it, and dirX returns to 1 without a new press of Right.
  if (left && recencyOf(sys::kKeyLeft) < recencyOf(sys::kKeyRight)) dirX = -1;
  dirY = 0;
  if (downKey) dirY = 1;
  if (up && recencyOf(sys::kKeyUp) < recencyOf(sys::kKeyDown)) dirY = -1;

  button1Held = space ? 1 : 0;
  button2Held = enter ? 1 : 0;
  // Stored last, because the loop above finds new presses by comparing with the earlier states.
  for (int i = 0; i < 4; ++i) previous[i] = down[i];
}
