// The replay recorder: run-length coding as the frames come, encoding once at the end.
#include "game/replay_recorder.h"

#include "game/replay_format.h"

void ReplayRecorder::arm() {
  state_ = State::Armed;
  // The memory goes too: a new game holds only what it records, however long the last one was.
  replay_.runs = std::vector<ReplayRun>();
  replay_.frames = 0;
  finished_ = std::vector<uint8_t>();
}

void ReplayRecorder::begin(const ReplayStart& start) {
  state_ = State::Recording;
  replay_.build = buildIdentity();
  replay_.start = start;
  replay_.runs.clear();
  replay_.frames = 0;
}

void ReplayRecorder::addFrame(KeySample keys) {
  if (state_ != State::Recording) return;
  if (replay_.frames == kMaxReplayFrames) {
    state_ = State::Idle;
    replay_.runs = std::vector<ReplayRun>();
    return;
  }
  ++replay_.frames;
  if (!replay_.runs.empty() && replay_.runs.back().keys == keys.bits)
    ++replay_.runs.back().frames;
  else
    replay_.runs.push_back(ReplayRun{keys.bits, 1});
}

void ReplayRecorder::finish() {
  if (state_ != State::Recording) return;
  state_ = State::Finished;
  finished_ = encodeReplay(replay_);
  replay_.runs = std::vector<ReplayRun>();
}
