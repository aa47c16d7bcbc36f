// Where a recording of the sound output rises above silence: the tests that record a PulseAudio
// null sink's monitor (16-bit mono samples) judge what the game played by it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

struct Heard {
  double start = -1;  // seconds into the recording; -1 when nothing was heard
  double end = -1;
  double loud = 0;  // seconds of windows above the threshold
  double length() const { return end - start; }
};

// The first and the last 10 ms window louder than -50 dBFS, and how many were.
inline Heard listen(const std::vector<int16_t>& samples, int rate) {
  const size_t window = size_t(rate) / 100;
  Heard heard;
  for (size_t at = 0; window && at + window <= samples.size(); at += window) {
    double sum = 0;
    for (size_t i = at; i < at + window; ++i) sum += double(samples[i]) * samples[i];
    if (std::sqrt(sum / double(window)) / 32768 > 0.00316) {
      if (heard.start < 0) heard.start = double(at) / rate;
      heard.end = double(at + window) / rate;
      heard.loud += 0.01;
    }
  }
  return heard;
}
