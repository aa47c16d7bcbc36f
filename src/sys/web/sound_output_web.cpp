// The sound output seam over Web Audio: each effect's samples decoded once into an audio buffer,
// every buffer of the mixer a voice of it with its own volume and pan, duplicates sharing the
// decoded samples. Without Web Audio there is no mixer, and the game's fallback plays each WAVE
// file through the page's plain audio player.
#include <memory>
#include <vector>

#include "sys/resources.h"
#include "sys/sound_output.h"
#include "sys/web/web_audio.h"

namespace sys {
namespace {

// The limits of a buffer's volume and pan (DSBVOLUME_MIN, DSBPAN_LEFT, DSBPAN_RIGHT).
constexpr int32_t kQuietestVolume = -10000;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;
constexpr uint16_t kPcm = 1;

class WebSoundBuffer : public SoundBuffer {
 public:
  explicit WebSoundBuffer(int sound) : sound_(sound), voice_(web_audio_make_voice(sound)) {
    web_audio_set_levels(voice_, volume_, pan_);
  }
  ~WebSoundBuffer() override { web_audio_free_voice(voice_); }
  WebSoundBuffer(const WebSoundBuffer&) = delete;
  WebSoundBuffer& operator=(const WebSoundBuffer&) = delete;

  // The decoded samples live in the page for as long as it is open: never lost.
  bool lost() override { return false; }
  bool restore() override { return true; }
  bool playing() override { return web_audio_playing(voice_) != 0; }
  // Values outside the range are refused and the previous one kept, as the system's mixer does.
  void setVolume(int32_t volume) override {
    if (volume < kQuietestVolume || volume > 0) return;
    volume_ = volume;
    web_audio_set_levels(voice_, volume_, pan_);
  }
  void setPan(int32_t pan) override {
    if (pan < kPanLeft || pan > kPanRight) return;
    pan_ = pan;
    web_audio_set_levels(voice_, volume_, pan_);
  }
  void play() override { web_audio_play(voice_); }

  int sound() const { return sound_; }

 private:
  const int sound_;
  const int voice_;
  int32_t volume_ = 0;
  int32_t pan_ = 0;
};

class WebMixer : public SoundMixer {
 public:
  bool setExclusiveLevel(WindowHandle) override { return true; }

  SoundBuffer* createStaticBuffer(const WaveFormat& format, const uint8_t* samples,
                                  uint32_t size) override {
    const uint32_t bytesPerSample = format.bitsPerSample / 8;
    if (format.formatTag != kPcm || (format.channels != 1 && format.channels != 2) ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16) || !samples)
      return nullptr;
    const uint32_t frames = size / (bytesPerSample * format.channels);
    if (frames == 0 || format.samplesPerSecond == 0 || format.samplesPerSecond > 0x7FFFFFFF)
      return nullptr;
    const int sound = web_audio_make_sound(format.channels, int(format.samplesPerSecond),
                                           int(format.bitsPerSample), samples, int(frames));
    if (sound < 0) return nullptr;
    return keep(std::make_unique<WebSoundBuffer>(sound));
  }

  SoundBuffer* duplicate(SoundBuffer* original) override {
    if (!original) return nullptr;
    return keep(std::make_unique<WebSoundBuffer>(static_cast<WebSoundBuffer*>(original)->sound()));
  }

 private:
  SoundBuffer* keep(std::unique_ptr<WebSoundBuffer> buffer) {
    buffers.push_back(std::move(buffer));
    return buffers.back().get();
  }

  std::vector<std::unique_ptr<WebSoundBuffer>> buffers;
};

class WebSoundOutput : public SoundOutput {
 public:
  void probeWaveOutput() override {}

  std::unique_ptr<SoundMixer> createMixer() override {
    if (!web_audio_open()) return nullptr;
    return std::make_unique<WebMixer>();
  }

  void playResourceSound(const char* name) override {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (use<Resources>().find(ResourceType::Wave, name, data, size))
      web_audio_play_file(data, int(size));
  }
};

}  // namespace

template <>
SoundOutput& platform<SoundOutput>() {
  static WebSoundOutput instance;
  return instance;
}

}  // namespace sys
