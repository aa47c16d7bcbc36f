// The game's random numbers: a small generator with all of its state in the object (PCG32), so a
// run seeded with the same number replays exactly. The program seeds it from the clock; tests and
// tools give their own seed.
#pragma once

#include <cstdint>

class Random {
 public:
  explicit Random(uint32_t seed = 1) { reseed(seed); }
  // Starts the sequence that belongs to the seed.
  void reseed(uint32_t seed);
  // The next number, uniform over all 32-bit values.
  uint32_t next();
  // The whole state, so a recorded game can start its generator where the original had it.
  uint64_t state() const { return state_; }
  void setState(uint64_t state) { state_ = state; }

 private:
  uint64_t state_ = 0;
};
