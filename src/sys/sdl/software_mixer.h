// The effects' mixer in software, keeping the contract of the sound output seam: static buffers
// converted once to the output's rate, each played once from its start, duplicates sharing the
// original's samples, volume and pan in hundredths of a decibel. The output's audio thread pulls
// the mix; the game thread plays and adjusts buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sys/sdl/pcm_conversion.h"
#include "sys/sound_output.h"

namespace sys {

// The limits of a buffer's volume and pan (DSBVOLUME_MIN, DSBPAN_LEFT, DSBPAN_RIGHT).
constexpr int32_t kQuietestVolume = -10000;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;

// The amplitude factor of an attenuation in hundredths of a decibel: 0 gives 1, -2000 gives 0.1.
float gainOfAttenuation(int32_t hundredths);

class SoftwareMixer;

class MixerBuffer : public SoundBuffer {
 public:
  MixerBuffer(SoftwareMixer& mixer, std::shared_ptr<const ConvertedSound> sound);

  // Sample memory here lives in the process, so it is never lost and has nothing to restore.
  bool lost() override { return false; }
  bool restore() override { return true; }
  bool playing() override;
  // Values outside the range are refused and the previous one kept, as DirectSound does.
  void setVolume(int32_t volume) override;
  void setPan(int32_t pan) override;
  void play() override;

  const std::shared_ptr<const ConvertedSound>& sound() const { return sound_; }

 private:
  friend class SoftwareMixer;
  void updateGains();
  // Adds the next frames of a sounding buffer into out; stops at the end, back at the start.
  void mixInto(float* out, uint32_t frames);

  SoftwareMixer& mixer_;
  const std::shared_ptr<const ConvertedSound> sound_;
  // Guarded by the mixer's lock.
  int32_t volume_ = 0;
  int32_t pan_ = 0;
  float left_ = 1;
  float right_ = 1;
  uint32_t position_ = 0;  // frame
  bool playing_ = false;
};

class SoftwareMixer : public SoundMixer {
 public:
  explicit SoftwareMixer(uint32_t outputRate) : outputRate_(outputRate) {}
  ~SoftwareMixer() override = default;
  SoftwareMixer(const SoftwareMixer&) = delete;
  SoftwareMixer& operator=(const SoftwareMixer&) = delete;

  // Nothing else shares the output's mix, so there is nothing to take.
  bool setExclusiveLevel(WindowHandle) override { return true; }
  // Converts the samples at once (PCM only, see convertPcm); null for anything it cannot play.
  SoundBuffer* createStaticBuffer(const WaveFormat& format, const uint8_t* samples,
                                  uint32_t size) override;
  // A new buffer over the same samples, starting with the original's volume and pan, stopped.
  // Null for a buffer this mixer did not make.
  SoundBuffer* duplicate(SoundBuffer* original) override;

  // Adds every sounding buffer into out, frames of interleaved stereo at the output rate. Called
  // on the output's audio thread; allocates nothing.
  void mix(float* out, uint32_t frames);
  // Stops every buffer and plays this one from its start: the system player's one sound at a
  // time. A buffer of another mixer only stops the others.
  void playAlone(SoundBuffer* buffer);

  uint32_t outputRate() const { return outputRate_; }

 private:
  friend class MixerBuffer;
  MixerBuffer* own(SoundBuffer* buffer);

  const uint32_t outputRate_;
  // Held by the audio thread for one mix and by the game thread for one buffer operation.
  std::mutex lock_;
  std::vector<std::unique_ptr<MixerBuffer>> buffers_;
};

}  // namespace sys
