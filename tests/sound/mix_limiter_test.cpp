// The output's limiter: a mix below the ceiling passes untouched, any sum above it is scaled
// (not clipped) to stay under -1 dBFS in both ears alike, and the gain comes back once it is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "sys/sdl/mix_limiter.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A tone of that amplitude in the left ear and half of it in the right, frames long.
std::vector<float> tone(float amplitude, uint32_t frames, double hz = 440) {
  std::vector<float> out(2 * size_t(frames));
  for (uint32_t i = 0; i < frames; ++i) {
    out[2 * i] = float(amplitude * std::sin(2 * kPi * hz * i / kRate));
    out[2 * i + 1] = out[2 * i] / 2;
  }
  return out;
}

float peak(const std::vector<float>& samples, size_t from = 0) {
  float most = 0;
  for (size_t i = from; i < samples.size(); ++i) most = std::max(most, std::fabs(samples[i]));
  return most;
}

TEST(MixLimiterTest, AMixBelowTheCeilingPassesUntouched) {
  sys::MixLimiter limiter(kRate);
  const std::vector<float> original = tone(0.85f, kRate / 2);
  std::vector<float> out = original;
  limiter.process(out.data(), kRate / 2);
  EXPECT_EQ(out, original);
  EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(MixLimiterTest, SumsPastFullScaleStayUnderTheCeilingScaledNotClipped) {
  for (float amplitude : {1.0f, 1.5f, 3.0f, 8.0f}) {
    sys::MixLimiter limiter(kRate);
    const std::vector<float> original = tone(amplitude, kRate / 4);
    std::vector<float> out = original;
    // In the audio thread's blocks.
    for (uint32_t at = 0; at < kRate / 4; at += 1024)
      limiter.process(out.data() + 2 * at, std::min<uint32_t>(1024, kRate / 4 - at));
    // (Within a rounding of the gain's division.)
    EXPECT_LE(peak(out), sys::MixLimiter::kCeiling * 1.000001f) << amplitude;
    // Settled after a few cycles, the loud tone comes out near the ceiling.
    EXPECT_GT(peak(out, out.size() / 2), 0.8f * sys::MixLimiter::kCeiling) << amplitude;
    // One gain for both ears: the right stays half the left, sample by sample.
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_NEAR(out[i + 1], out[i] / 2, 1e-6) << i;
  }
}

TEST(MixLimiterTest, TheGainComesBackWithinHalfASecondOfTheLoudStretch) {
  sys::MixLimiter limiter(kRate);
  std::vector<float> loud = tone(2.0f, kRate / 10);
  limiter.process(loud.data(), kRate / 10);
  EXPECT_LT(limiter.gain(), 0.5f);
  std::vector<float> quiet = tone(0.3f, kRate / 2);
  limiter.process(quiet.data(), kRate / 2);
  EXPECT_EQ(limiter.gain(), 1.0f);
  const std::vector<float> later = tone(0.3f, kRate / 10);
  std::vector<float> out = later;
  limiter.process(out.data(), kRate / 10);
  EXPECT_EQ(out, later);
}

}  // namespace
