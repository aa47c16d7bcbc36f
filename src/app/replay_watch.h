// A recorded game shown in a drawn window, the same way in every drawn front end: the window with
// its menu strip and button column, each frame shown one frame's time after the one before, the
// last picture left in view. The front end opens its display over window() and plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/replay_player.h"
#include "gfx/palette.h"
#include "shell/drawn_window.h"

class ReplayWatch {
 public:
  // The screen, the window with its shell and the catalogue that translates it.
  ReplayWatch();
  ~ReplayWatch();
  ReplayWatch(const ReplayWatch&) = delete;
  ReplayWatch& operator=(const ReplayWatch&) = delete;

  DrawnWindow& window() { return *window_; }
  // Plays the replay through the front, paced by the platform's real clock (the replay keeps a
  // clock of its own, on which every frame is on time). A window closed part-way lets the rest
  // play out unseen, at once, so the outcome is the same.
  ReplayOutcome play(const uint8_t* data, size_t size, DrawnFront& front);
  ReplayOutcome playFile(const std::string& path, DrawnFront& front);

 private:
  ReplayFrameObserver showEachFrame(DrawnFront& front);

  std::unique_ptr<DrawnWindow> window_;
  // The game goes with the replay's end, so the last picture is shown in a copy of its palette.
  Palette lastPalette;
};
