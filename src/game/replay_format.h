// The replay file: a fixed 48-byte header and the runs of frames with the same keys. Read
// through the bounded byte reader like every other outside input; only the one canonical
// encoding of a replay is accepted, so a replay read and written again gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/replay.h"

constexpr uint8_t kReplayFormatVersion = 1;
constexpr size_t kReplayHeaderSize = 48;
// More than a replay of kMaxReplayFrames can take (3 bytes a frame at most).
constexpr size_t kMaxReplayBytes = 1024 * 1024;

enum class ReplayRead { Ok, Unreadable, OverTheLimits };

std::vector<uint8_t> encodeReplay(const Replay& replay);

// Ok with out filled; Unreadable for anything that is not a replay of this format version;
// OverTheLimits for more than kMaxReplayBytes or a header that announces more than
// kMaxReplayFrames, found before any run is read.
ReplayRead decodeReplay(const uint8_t* data, size_t size, Replay& out);
