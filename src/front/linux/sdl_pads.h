// The Linux program's game pads: SDL's game controllers, plugged in and pulled out while the game
// runs, read once a pass and handed to the shell's pad routing (shell/pad_routing.h), which gives
// the game its keys and works the menu and the dialogs. SDL knows many pads by itself; more come
// from SDL_GAMECONTROLLERCONFIG (read by SDL) and from the player's own file
// $XDG_CONFIG_HOME/plimo/gamecontrollerdb.txt (~/.config/plimo/...), one mapping a line in SDL's
// format.
#pragma once

#include <SDL.h>

#include "engine/pad_state.h"
#include "shell/pad_routing.h"

class DrawnWindow;

class SdlPads {
 public:
  explicit SdlPads(DrawnWindow& window);
  ~SdlPads();
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  // Starts SDL's game controllers with the player's mappings; pads already plugged in arrive as
  // events. Without them (said once on standard error) the game plays with the keyboard.
  void open();
  // A pad plugged in (SDL_CONTROLLERDEVICEADDED) or pulled out (SDL_CONTROLLERDEVICEREMOVED).
  void handle(const SDL_Event& event);
  // Every open pad's state to the routing; after the pass's events. Allocates nothing.
  void poll();

 private:
  void add(int deviceIndex);
  void remove(SDL_JoystickID instance);

  struct Slot {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
  };
  PadRouting routing;
  Slot slots[kMaxPads];
  PadState states[kMaxPads];
  bool opened = false;
};
