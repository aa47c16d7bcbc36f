// The keyboard of a headless run: keys held from their "down" frame to their "up" frame, from a
// key script or set by the bot, seen by the game as if they were real.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sys/key_state.h"

enum class Key : int32_t { Left, Right, Up, Down, Space, Enter, F1 };
constexpr int32_t kKeyCount = 7;

class ScriptedKeys : public sys::KeyState {
 public:
  bool downOrPressed(int virtualKey) override;
  bool gameWindowInFront() override { return inFront; }

  void set(Key key, bool down) { held[int32_t(key)] = down; }
  bool isDown(Key key) const { return held[int32_t(key)]; }

  // Tests take the game window out of the front, where the game does not hear its keys.
  bool inFront = true;

 private:
  bool held[kKeyCount] = {};
};

// One line of a key script: "FRAME KEY down|up".
struct KeyEvent {
  uint32_t frame = 0;
  Key key = Key::Space;
  bool down = false;
};

// Reads a key script; lines that are empty or start with '#' are skipped. False with a message
// naming the line when one cannot be read.
bool parseKeyScript(const std::string& text, std::vector<KeyEvent>& events, std::string& error);
// The key a script names ("left", "right", "up", "down", "space", "enter", "f1").
bool keyFromName(const std::string& name, Key& key);
