// Key states from the window's key events: down now, or pressed since the previous question for
// that key (the semantics of the Win32 key state the game was written against).
#include "sys/drawn/event_keys.h"
#include "sys/key_state.h"

namespace sys {
namespace {

constexpr int kKeys = 256;

class EventKeys : public KeyState {
 public:
  bool downOrPressed(int key) override {
    if (key < 0 || key >= kKeys) return false;
    const bool answer = down_[key] || pressed_[key];
    pressed_[key] = false;
    return answer;
  }
  bool gameWindowInFront() override { return inFront_; }

  void report(int key, bool down) {
    if (key < 0 || key >= kKeys) return;
    if (down) pressed_[key] = true;
    down_[key] = down;
  }
  void setInFront(bool inFront) { inFront_ = inFront; }
  void releaseAll() {
    for (bool& d : down_) d = false;
  }

 private:
  bool down_[kKeys] = {};
  bool pressed_[kKeys] = {};
  bool inFront_ = true;
};

EventKeys& keys() {
  static EventKeys instance;
  return instance;
}

}  // namespace

void reportKey(int virtualKey, bool down) {
  keys().report(virtualKey, down);
}

void reportWindowInFront(bool inFront) {
  keys().setInFront(inFront);
}

void releaseAllKeys() {
  keys().releaseAll();
}

template <>
KeyState& platform<KeyState>() {
  return keys();
}

}  // namespace sys
