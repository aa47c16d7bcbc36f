// Converting an effect's PCM samples with SDL's converter, whose resampler is band-limited, so
// an 11025 Hz effect played at 44100 or 48000 Hz does not ring with the images of its samples.
#include "sys/sdl/pcm_conversion.h"

#include <SDL.h>

#include <climits>
#include <cstring>

namespace sys {

namespace {
constexpr uint16_t kPcmTag = 1;
}

bool convertPcm(const WaveFormat& format, const uint8_t* samples, uint32_t size,
                uint32_t outputRate, ConvertedSound& out) {
  out = ConvertedSound{};
  if (format.formatTag != kPcmTag || (format.channels != 1 && format.channels != 2)) return false;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
  if (format.samplesPerSecond == 0 || outputRate == 0 || !samples || size > kLargestSoundBytes)
    return false;
  // SDL takes its rates as int.
  if (format.samplesPerSecond > INT_MAX || outputRate > INT_MAX) return false;
  const uint32_t frameBytes = format.channels * (format.bitsPerSample / 8u);
  const uint32_t frames = size / frameBytes;
  if (frames == 0) return false;

  const SDL_AudioFormat source = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, source, uint8_t(format.channels), int(format.samplesPerSecond),
                        AUDIO_F32SYS, uint8_t(format.channels), int(outputRate)) < 0)
    return false;
  const uint64_t sourceBytes = uint64_t(frames) * frameBytes;
  const uint64_t workBytes = sourceBytes * uint64_t(cvt.len_mult);
  if (workBytes > INT_MAX) return false;
  // The conversion works in place in a buffer len_mult times the source; float storage keeps
  // the result aligned for reading back as floats.
  std::vector<float> work(size_t((workBytes + sizeof(float) - 1) / sizeof(float)));
  std::memcpy(work.data(), samples, size_t(sourceBytes));
  cvt.buf = reinterpret_cast<Uint8*>(work.data());
  cvt.len = int(sourceBytes);
  // Integer sources always need converting to float.
  if (!cvt.needed || SDL_ConvertAudio(&cvt) != 0) return false;
  out.channels = format.channels;
  out.frames = uint32_t(cvt.len_cvt) / uint32_t(sizeof(float) * format.channels);
  if (out.frames == 0) {
    out = ConvertedSound{};
    return false;
  }
  work.resize(size_t(out.frames) * out.channels);
  work.shrink_to_fit();
  out.samples = std::move(work);
  return true;
}

}  // namespace sys
