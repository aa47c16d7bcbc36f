// RIFF WAVE writer: a 16-byte PCM format chunk and the data chunk, padded to even length.
#include "wave_file.h"

#include <cmath>

#include "source_text.h"

namespace {

// Appends the low bytes of value, least significant first, the order RIFF numbers use: 16000 in 2
// bytes becomes 0x80, 0x3E.
void putLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

float clip(float v) {
  return v < -1 ? -1 : (v > 1 ? 1 : v);
}

}  // namespace

bool writeWaveFile(const std::string& path, uint32_t rate, int bits,
                   const std::vector<float>& samples) {
  const uint32_t bytesPerSample = bits == 16 ? 2 : 1;
  std::vector<uint8_t> data;
  for (float s : samples) {
    if (bytesPerSample == 1) {
      // Silence lands on 128 and full scale on 1..255, so -1 gives 1 and 0 is never stored.
      data.push_back(uint8_t(std::lround(128 + 127 * clip(s))));
    } else {
      putLE(data, uint32_t(uint16_t(int16_t(std::lround(32767 * clip(s))))), 2);
    }
  }
  // The four zeros hold the place of the RIFF length, which is known only once the samples and
  // padding are in.
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F', 0,   0,   0,   0,
                               'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  putLE(file, 16, 4);
  putLE(file, 1, 2);  // PCM
  putLE(file, 1, 2);  // mono
  putLE(file, rate, 4);
  putLE(file, rate * bytesPerSample, 4);
  putLE(file, bytesPerSample, 2);
  putLE(file, uint32_t(bits), 2);
  file.insert(file.end(), {'d', 'a', 't', 'a'});
  putLE(file, uint32_t(data.size()), 4);
  file.insert(file.end(), data.begin(), data.end());
  // The pad byte counts in the RIFF length but not in the data length: three 8-bit samples give 3
  // there and 40 in riffLength.
  if (data.size() % 2) file.push_back(bytesPerSample == 1 ? 128 : 0);
  const uint32_t riffLength = uint32_t(file.size() - 8);
  for (int i = 0; i < 4; ++i) file[size_t(4 + i)] = uint8_t(riffLength >> (8 * i));

  return writeBinaryFile(path, file);
}
