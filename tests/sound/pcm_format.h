// The PCM format record of a WAVE's "fmt " chunk, as the sound tests build their samples in.
#pragma once

#include <cstdint>

#include "sys/sound_output.h"

inline sys::WaveFormat pcmFormat(uint16_t channels, uint16_t bits, uint32_t rate) {
  sys::WaveFormat format;
  format.formatTag = 1;
  format.channels = channels;
  format.samplesPerSecond = rate;
  format.bitsPerSample = bits;
  format.blockAlign = uint16_t(channels * bits / 8);
  format.averageBytesPerSecond = rate * format.blockAlign;
  return format;
}
