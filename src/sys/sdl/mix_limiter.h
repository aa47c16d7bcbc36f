// The last stage of the Linux program's output: the song and the effects, each loud on its own,
// add up past full scale when several effects sound over the song, and the output would clip.
// A peak limiter keeps the sum under a ceiling of -1 dBFS: its gain drops at once to what the
// loudest sample needs (so no sample ever passes the ceiling, and the wave keeps its shape where
// a clip would square it off) and comes back over about a fifth of a second; both ears share one
// gain, so the stereo image stays. Below the ceiling it leaves the mix exactly as it is.
#pragma once

#include <cstdint>

namespace sys {

class MixLimiter {
 public:
  static constexpr float kCeiling = 0.891251f;  // -1 dBFS
  static constexpr float kReleaseSeconds = 0.2f;

  explicit MixLimiter(uint32_t rate = 44100) { setRate(rate); }
  void setRate(uint32_t rate);
  // Limits frames of interleaved stereo in place. Allocates nothing (it runs on the audio thread).
  void process(float* stereo, uint32_t frames);
  // The gain the last frame was given, 1 when nothing was limited.
  float gain() const { return envelope_ > kCeiling ? kCeiling / envelope_ : 1.0f; }

 private:
  float release_ = 0;   // the envelope's fall per frame (a factor)
  float envelope_ = 0;  // the peak being followed
};

}  // namespace sys
