// What a played replay reports, as the runner prints it and the Windows program writes it: the
// summary line, and the verdict on a claimed score with its reason.
#pragma once

#include <cstdint>
#include <string>

#include "app/replay_player.h"

// Why a replay was not played ("unreadable replay", "unknown build", "over the limits"), or
// none when it was.
const char* refusalReason(ReplayVerdict verdict);

// {"score", "frames", "levels", "finished", "digest", "scene", "level", "lives",
// "levelsCleared", "livesLost", "build"} of a played replay; {"error": reason} of a refused one.
std::string replaySummaryJson(const ReplayOutcome& outcome);

// "verified" only for a replay that ended in its game-over interlude with the claimed score;
// otherwise "different score", "unfinished game" or the refusal's reason.
const char* verifyReason(const ReplayOutcome& outcome, int64_t claimed);
// {"verified", "reason", "score", "claimed", "frames", "digest", "runner_build"}; score, frames
// and digest are null for a replay that was not played. runner_build is this program's own build
// identity (what the verdict was made by), whatever the replay's.
std::string verifyJson(const ReplayOutcome& outcome, int64_t claimed);
