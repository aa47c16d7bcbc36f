// Key states from the window's key events and the other sources' held keys: down now, or pressed
// since the previous question for that key (the semantics of the Win32 key state the game was
// written against).
#include "sys/drawn/event_keys.h"
#include "sys/key_state.h"

namespace sys {
namespace {

constexpr int kKeys = 256;

class EventKeys : public KeyState {
 public:
  // Asking uses up the press. After a tap that went down and up between two questions, the first
  // answer is true and the next false; a key still held keeps answering true.
  bool downOrPressed(int key) override {
    if (key < 0 || key >= kKeys) return false;
    const bool answer = down_[key] || heldBySource(key) || pressed_[key];
    pressed_[key] = false;
    return answer;
  }
  bool gameWindowInFront() override { return inFront_; }

  void report(int key, bool down) {
    if (key < 0 || key >= kKeys) return;
    if (down) pressed_[key] = true;
    down_[key] = down;
  }
  void setHeld(KeySource source, uint32_t mask) {
    const int index = int(source);
    if (index < 0 || index >= kKeySources) return;
    // Only bits that were clear count as presses: held 0001 and mask 0011 mark the second key
    // alone, so a source may report the same set every frame without making new presses.
    const uint32_t newlyHeld = mask & ~held_[index];
    for (int i = 0; i < kHeldKeyCount; ++i)
      if (newlyHeld & (1u << i)) pressed_[kHeldKeyOrder[i]] = true;
    held_[index] = mask;
  }
  void setInFront(bool inFront) { inFront_ = inFront; }
  uint32_t heldMask() const {
    uint32_t mask = 0;
    for (int i = 0; i < kHeldKeyCount; ++i)
      if (down_[kHeldKeyOrder[i]] || heldBySource(kHeldKeyOrder[i])) mask |= 1u << i;
    return mask;
  }
  // Presses not yet asked about stay in pressed_ and are still answered once. As the held masks
  // become 0, a source that reports its keys again also marks them as pressed again.
  void releaseAll() {
    for (bool& d : down_) d = false;
    for (uint32_t& h : held_) h = 0;
  }

 private:
  bool heldBySource(int key) const {
    uint32_t any = 0;
    for (uint32_t h : held_) any |= h;
    // Only the seven game keys can be held by a source; any other key gives false.
    for (int i = 0; i < kHeldKeyCount; ++i)
      if (kHeldKeyOrder[i] == key) return (any >> i) & 1u;
    return false;
  }

  bool down_[kKeys] = {};
  bool pressed_[kKeys] = {};
  uint32_t held_[kKeySources] = {};
  bool inFront_ = true;
};

EventKeys& keys() {
  // The report functions and platform<KeyState>() share this one instance, which is how reported
  // events reach the game's questions.
  static EventKeys instance;
  return instance;
}

}  // namespace

void reportKey(int virtualKey, bool down) {
  keys().report(virtualKey, down);
}

void reportHeldKeys(KeySource source, uint32_t heldMask) {
  keys().setHeld(source, heldMask);
}

void reportWindowInFront(bool inFront) {
  keys().setInFront(inFront);
}

void releaseAllKeys() {
  keys().releaseAll();
}

uint32_t heldKeys() {
  return keys().heldMask();
}

template <>
KeyState& platform<KeyState>() {
  return keys();
}

}  // namespace sys
