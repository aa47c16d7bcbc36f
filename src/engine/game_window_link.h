// What the engine and the game need of the game window: the palette of the drawn frame, and
// commands posted as if the user had chosen them.
#pragma once

#include <cstdint>

class Palette;

class GameWindowLink {
 public:
  virtual ~GameWindowLink() = default;
  // The palette the next presented picture is shown in; it must live as long as it may be shown.
  virtual void setPalette(Palette* palette) = 0;
  // Records a command for the main loop, as if chosen from the menu.
  virtual void postCommand(uint16_t command) = 0;
};
