// A recorded game: what the game needs to start the same way, and the keys of every frame from
// the one in which play starts to the one in which the game-over interlude begins, run-length
// coded. Written and read by replay_format, made by the replay recorder.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/keyboard_device.h"
#include "game/build_identity.h"

// 3 hours of frames at 25 a second: a longer game is not recorded, a longer replay not played.
constexpr uint32_t kMaxReplayFrames = 270000;

// The game's state where its play starts that an earlier game may have left behind: everything
// else is set anew by the new game and the building of the first level.
struct ReplayStart {
  uint64_t randomState = 0;
  int32_t level = 0;  // the level counter (0, or the runner's starting level)
  int32_t audience = 0;
  int32_t adRandom = 0;
  int32_t interludeBlink = 0;
  int32_t walkCounter = 0;
  // The interlude pointer's animation: the picture it shows and the frames it has shown it.
  int32_t interludePointerFrame = 0;
  int32_t interludePointerDelay = 0;
  bool startRequested = false;
  KeyboardMemory keyboard = {};
};

// Frames in a row with the same keys (KeySample bits).
struct ReplayRun {
  uint8_t keys = 0;
  uint32_t frames = 0;
};

struct Replay {
  BuildIdentity build = {};
  ReplayStart start;
  std::vector<ReplayRun> runs;
  uint32_t frames = 0;  // the sum of the runs
};
