// The output's peak limiter.
#include "sys/sdl/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace sys {

void MixLimiter::setRate(uint32_t rate) {
  // The envelope falls by 1/e each release time: from twice the ceiling back to it in 0.14 s.
  release_ = float(std::exp(-1.0 / (double(kReleaseSeconds) * std::max<uint32_t>(rate, 1))));
}

void MixLimiter::process(float* stereo, uint32_t frames) {
  for (uint32_t i = 0; i < frames; ++i) {
    float& left = stereo[2 * i];
    float& right = stereo[2 * i + 1];
    // The envelope is never below this frame's peak, so the gain brings the peak to the ceiling
    // at most.
    envelope_ = std::max({std::fabs(left), std::fabs(right), envelope_ * release_});
    if (envelope_ > kCeiling) {
      const float gain = kCeiling / envelope_;
      left *= gain;
      right *= gain;
    }
  }
}

}  // namespace sys
