// The parts of a RIFF WAVE image a sound buffer is made from: the format and the samples.
#pragma once

#include <cstdint>

#include "sys/sound_output.h"

struct WaveResource {
  sys::WaveFormat format;
  const uint8_t* samples = nullptr;  // points into the parsed image
  uint32_t sampleBytes = 0;
};

// Walks the chunks of a WAVE image of size bytes: the first "fmt " chunk gives the format, the
// first "data" chunk the samples; other chunks are skipped. False for an image that is not RIFF
// WAVE, whose "fmt " chunk is shorter than 14 bytes, or that lacks either chunk. A chunk whose
// size runs past the image is cut at the image's end.
bool parseWaveResource(const uint8_t* bytes, uint32_t size, WaveResource& out);
