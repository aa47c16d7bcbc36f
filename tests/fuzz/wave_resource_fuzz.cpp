// Fuzz target: the WAVE chunk walk must fail or point inside the image, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/wave_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  WaveResource wave;
  if (parseWaveResource(data, uint32_t(size), wave)) {
    if (wave.sampleBytes && (wave.samples < data || wave.samples + wave.sampleBytes > data + size))
      std::abort();
    // Touch every sample so that a bad pointer shows under the address sanitizer.
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < wave.sampleBytes; ++i) sum = sum + wave.samples[i];
  }
  return 0;
}
