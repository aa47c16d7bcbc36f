// The trace of a headless run: one JSON object per frame, written after the frame's update,
// with the game's counters and flags and every sprite of the current scene.
#pragma once

#include <cstdint>
#include <string>

class Game;

// The line for the frame, without its line end.
std::string traceLine(uint32_t frame, Game& game);
