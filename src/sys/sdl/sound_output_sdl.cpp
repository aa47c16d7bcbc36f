// The Linux program's sound output: effects mixed in software into the SDL audio device, and the
// system's one-sound-at-a-time player over the same device for when the game has no mixer.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "sys/resources.h"
#include "sys/sdl/audio_device_sdl.h"
#include "sys/sdl/software_mixer.h"
#include "sys/sound_output.h"

namespace sys {
namespace {

// A software mixer heard through the device from its making to its end.
class DeviceMixer : public SoftwareMixer {
 public:
  explicit DeviceMixer(AudioDevice& device) : SoftwareMixer(device.sampleRate()), device_(device) {
    device_.attach(*this);
  }
  ~DeviceMixer() override { device_.detach(*this); }

 private:
  AudioDevice& device_;
};

// The resource's samples as a WAVE file describes them, read by SDL's WAVE reader.
bool readWave(const uint8_t* data, uint32_t size, WaveFormat& format, std::string& samples) {
  SDL_RWops* stream = SDL_RWFromConstMem(data, int(size));
  if (!stream) return false;
  SDL_AudioSpec wave;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(stream, 1, &wave, &buffer, &length)) return false;
  format = WaveFormat{};
  format.formatTag = 1;
  format.channels = wave.channels;
  format.samplesPerSecond = uint32_t(wave.freq);
  format.bitsPerSample = uint16_t(SDL_AUDIO_BITSIZE(wave.format));
  // Only the formats the mixer takes: 8-bit unsigned and 16-bit signed.
  const bool usable = wave.format == AUDIO_U8 || wave.format == AUDIO_S16LSB;
  if (usable) samples.assign(reinterpret_cast<const char*>(buffer), length);
  SDL_FreeWAV(buffer);
  return usable;
}

class SdlSoundOutput : public SoundOutput {
 public:
  // Nothing depends on the answer, and asking would start the audio system before it is needed.
  void probeWaveOutput() override {}

  std::unique_ptr<SoundMixer> createMixer() override {
    AudioDevice& device = AudioDevice::instance();
    if (!device.open()) return nullptr;
    return std::make_unique<DeviceMixer>(device);
  }

  void playResourceSound(const char* name) override {
    AudioDevice& device = AudioDevice::instance();
    if (!device.open()) return;
    if (!player_) player_ = std::make_unique<DeviceMixer>(device);
    // A name without a playable sound still cuts the one sounding, as a new start would.
    player_->playAlone(soundNamed(name));
  }

 private:
  // Each resource is read and converted once, on its first play.
  SoundBuffer* soundNamed(const char* name) {
    if (!name) return nullptr;
    const std::string key = isResourceId(name) ? "#" + std::to_string(resourceIdOf(name)) : name;
    auto found = sounds_.find(key);
    if (found != sounds_.end()) return found->second;
    SoundBuffer* buffer = nullptr;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    WaveFormat format;
    std::string samples;
    if (use<Resources>().find(ResourceType::Wave, name, data, size) && size <= kLargestSoundBytes &&
        readWave(data, size, format, samples))
      buffer = player_->createStaticBuffer(format, reinterpret_cast<const uint8_t*>(samples.data()),
                                           uint32_t(samples.size()));
    sounds_[key] = buffer;
    return buffer;
  }

  std::unique_ptr<DeviceMixer> player_;
  std::map<std::string, SoundBuffer*> sounds_;
};

}  // namespace

template <>
SoundOutput& platform<SoundOutput>() {
  static SdlSoundOutput instance;
  return instance;
}

}  // namespace sys
