// The effects' samples in the output's form: float samples at the output device's rate, made
// once when a buffer is created so that mixing is only adding.
#pragma once

#include <cstdint>
#include <vector>

#include "sys/sound_output.h"

namespace sys {

struct ConvertedSound {
  std::vector<float> samples;  // interleaved when stereo, each in [-1, 1]
  uint32_t channels = 0;       // 1 or 2, as in the source
  uint32_t frames = 0;
};

// The largest source the conversion takes; DirectSound's own limit for a buffer (DSBSIZE_MAX).
constexpr uint32_t kLargestSoundBytes = 0x0FFFFFFF;

// Converts PCM samples (8-bit unsigned or 16-bit signed little-endian, one or two channels, any
// rate) to float at outputRate, resampled band-limited. A trailing partial frame is dropped.
// False, leaving out empty, for any other format, a rate of 0, fewer bytes than one frame, or a
// source larger than kLargestSoundBytes.
bool convertPcm(const WaveFormat& format, const uint8_t* samples, uint32_t size,
                uint32_t outputRate, ConvertedSound& out);

}  // namespace sys
