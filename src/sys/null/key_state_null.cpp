// Native keyboard: nothing is ever pressed and the game is always in front.
#include "sys/key_state.h"

namespace sys {
namespace {

class NoKeys : public KeyState {
 public:
  bool downOrPressed(int) override { return false; }
  bool gameWindowInFront() override { return true; }
};

}  // namespace

template <>
KeyState& platform<KeyState>() {
  static NoKeys instance;
  return instance;
}

}  // namespace sys
