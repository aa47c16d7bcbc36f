// PCG32 (XSH RR output over a 64-bit linear congruential state).
#include "base/random.h"

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005u;
constexpr uint64_t kIncrement = 1442695040888963407u;  // odd, so every state is visited
}  // namespace

void Random::reseed(uint32_t seed) {
  state_ = 0;
  next();
  state_ += seed;
  next();
}

uint32_t Random::next() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorShifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  const auto rotation = uint32_t(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}
