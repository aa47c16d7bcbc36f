// Plays a replay without a window: the real game over a clock on which every frame is on time,
// its keys served from the replay, each frame but the last followed by the shell's steps that
// act on play (the command the game posted, F1). The headless runner's --replay and --verify and
// the Windows program's replay switch all play through here, so they give one result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "game/build_identity.h"

class Game;

enum class ReplayVerdict { Played, Unreadable, UnknownBuild, OverTheLimits };

struct ReplayOutcome {
  ReplayVerdict verdict = ReplayVerdict::Unreadable;
  BuildIdentity build = {};  // the replay's, once its header was read
  uint32_t frames = 0;       // frames played
  bool finished = false;     // ended in the game-over interlude
  int32_t score = 0;
  int32_t level = 0;
  int32_t lives = 0;
  int32_t levelsCleared = 0;
  int32_t livesLost = 0;
  const char* scene = "none";
  uint32_t digest = 0;  // CRC-32 of the final screen's pixels and its palette's colours
};

// Called after each frame's update and drawing with the frame's number (from 0), and whether it
// is the replay's last.
using ReplayFrameObserver = std::function<void(uint32_t frame, bool last, Game& game)>;

// Uses the program's Services (screen, catalogue, devices) and its application state; the
// seams of clock and keys are its own while it plays. Only the last frame is drawn, on a cleared
// screen, unless every frame is asked for (for pictures of the replay); the final picture is the
// same either way.
ReplayOutcome playReplay(const uint8_t* data, size_t size,
                         const ReplayFrameObserver& observer = nullptr,
                         bool drawEveryFrame = false);
// Reads the file (a missing or unreadable one is Unreadable, one over the size a replay can
// have is OverTheLimits, neither read whole) and plays it.
ReplayOutcome playReplayFile(const std::string& path, const ReplayFrameObserver& observer = nullptr,
                             bool drawEveryFrame = false);
