// A player for headless runs: presses Space on the title and the interludes, and in play walks
// under the nearest bubble's path, keeps away from low bubbles and fires when a bubble is above.
// It decides from the game's state before each frame, so its play is as repeatable as the game.
#pragma once

#include <cstdint>

class Game;
class ScriptedKeys;

class Bot {
 public:
  // Sets the keys for the next frame.
  void choose(Game& game, ScriptedKeys& keys);

 private:
  void play(Game& game, ScriptedKeys& keys);

  bool spaceWasDown = false;
};
