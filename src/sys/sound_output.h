// Seam: the sound output of the effects, a mixer with static sample buffers, and the system's
// one-sound-at-a-time player for when no mixer could be opened.
#pragma once

#include <cstdint>
#include <memory>

#include "sys/seam.h"
#include "sys/window_handle.h"

namespace sys {

// The wave format of a buffer, the fields of the PCM format record; bitsPerSample is 0 when the
// format record was too short to carry it.
struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSecond = 0;
  uint32_t averageBytesPerSecond = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// One sample buffer of a mixer. Buffers belong to the mixer that made them and go with it.
class SoundBuffer {
 public:
  virtual ~SoundBuffer() = default;
  // True when the status can be read and says the buffer's memory was lost (GetStatus,
  // DSBSTATUS_BUFFERLOST).
  virtual bool lost() = 0;
  // True when the status can be read and says the buffer is sounding (DSBSTATUS_PLAYING).
  virtual bool playing() = 0;
  // Takes the lost memory back (Restore) and writes the samples in again. True on success.
  virtual bool restore() = 0;
  // Attenuation in hundredths of a decibel, 0 full volume (SetVolume).
  virtual void setVolume(int32_t volume) = 0;
  // Balance in hundredths of a decibel, 0 centre (SetPan).
  virtual void setPan(int32_t pan) = 0;
  // Plays once, no looping, from the buffer's current position; a buffer already sounding goes
  // on undisturbed (Play with no flags).
  virtual void play() = 0;
};

// A mixer opened on the default output device (the DirectSound object).
class SoundMixer {
 public:
  // Releases the mixer and every buffer it made.
  virtual ~SoundMixer() = default;
  // Takes the device for the window alone (SetCooperativeLevel with DSSCL_EXCLUSIVE). True on
  // success.
  virtual bool setExclusiveLevel(WindowHandle window) = 0;
  // Makes a static buffer with frequency, pan and volume control of size bytes and copies the
  // samples in (CreateSoundBuffer with flags 0x100E2, Lock, Unlock). The samples must stay valid
  // for the life of the mixer: a restore writes them in again. Null on any failure.
  virtual SoundBuffer* createStaticBuffer(const WaveFormat& format, const uint8_t* samples,
                                          uint32_t size) = 0;
  // A second buffer sharing the original's samples (DuplicateSoundBuffer). Null on failure,
  // also for a null original.
  virtual SoundBuffer* duplicate(SoundBuffer* original) = 0;
};

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Asks for the capabilities of wave output device 0 (waveOutGetDevCapsA); nothing depends on
  // the answer.
  virtual void probeWaveOutput() = 0;
  // Opens a mixer on the default device (DirectSoundCreate); null when there is none.
  virtual std::unique_ptr<SoundMixer> createMixer() = 0;
  // Starts the program's "WAVE" resource of that name and returns at once, cutting any sound
  // that this call started before (PlaySoundA with SND_RESOURCE | SND_ASYNC, no module).
  virtual void playResourceSound(const char* name) = 0;
};

// The platform's back end (Win32 layer or null layer); the core reaches it with use<SoundOutput>().
template <>
SoundOutput& platform<SoundOutput>();

}  // namespace sys
