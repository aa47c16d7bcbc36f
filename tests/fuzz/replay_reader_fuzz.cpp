// Fuzz target: any bytes offered as a replay are read without touching memory outside them, and
// a replay that is accepted is the one canonical encoding of what was read: written again it
// gives the same bytes, with runs that add up to its frames and stay within three hours.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/replay_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy, so the sanitizer sees where the bytes end.
  const std::vector<uint8_t> bytes(data, data + size);
  Replay replay;
  if (decodeReplay(bytes.data(), bytes.size(), replay) != ReplayRead::Ok) return 0;
  uint64_t frames = 0;
  for (const ReplayRun& run : replay.runs) frames += run.frames;
  if (frames != replay.frames || frames == 0 || frames > kMaxReplayFrames) std::abort();
  if (encodeReplay(replay) != bytes) std::abort();
  return 0;
}
