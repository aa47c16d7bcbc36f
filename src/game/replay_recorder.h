// Records the game being played: a new game arms it; on the title it starts over every frame
// with the state the game has then, so the recording begins with the frame in which play starts;
// every frame adds its keys; the frame in which the game-over interlude begins ends it. A game
// abandoned by a new game simply starts a new recording.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/key_sample.h"
#include "game/replay.h"

class ReplayRecorder {
 public:
  // A new game: whatever was recorded or finished is dropped.
  void arm();
  // Whether a frame on the title starts the recording (again).
  bool waitingOnTitle() const { return state_ == State::Armed || state_ == State::Recording; }
  void begin(const ReplayStart& start);
  // Adds a frame while recording. A game longer than kMaxReplayFrames is dropped, since no
  // replay of it would be played.
  void addFrame(KeySample keys);
  // Ends the recording with the frame added last.
  void finish();
  bool recording() const { return state_ == State::Recording; }
  // The replay of the game that ended last, from its end until the next new game; empty
  // otherwise.
  const std::vector<uint8_t>& finished() const { return finished_; }

 private:
  enum class State { Idle, Armed, Recording, Finished };
  State state_ = State::Idle;
  Replay replay_;
  std::vector<uint8_t> finished_;
};
