// Writes mono PCM WAVE files: the 8-bit effects the game carries, and 16-bit previews.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Samples in -1..1, clipped; 8-bit samples are stored unsigned around 128. False when the file
// cannot be written.
bool writeWaveFile(const std::string& path, uint32_t rate, int bits,
                   const std::vector<float>& samples);
