// The Win32 sound buffer: one DirectSound buffer and the samples it is refilled from after a
// restore. Visible to the Win32 tests, which read the play cursor.
#pragma once

#include <windows.h>

#include <dsound.h>

#include "sys/sound_output.h"

namespace sys {

class DirectSoundBuffer : public SoundBuffer {
 public:
  DirectSoundBuffer(IDirectSoundBuffer* buffer, const uint8_t* samples, uint32_t size)
      : buffer_(buffer), samples_(samples), size_(size) {}
  ~DirectSoundBuffer() override;
  DirectSoundBuffer(const DirectSoundBuffer&) = delete;
  DirectSoundBuffer& operator=(const DirectSoundBuffer&) = delete;

  bool lost() override;
  bool playing() override;
  bool restore() override;
  void setVolume(int32_t volume) override;
  void setPan(int32_t pan) override;
  void play() override;

  // Copies the samples into the buffer (Lock, copy, Unlock). False when the lock fails.
  bool fill();
  IDirectSoundBuffer* buffer() const { return buffer_; }
  const uint8_t* samples() const { return samples_; }
  uint32_t size() const { return size_; }

 private:
  bool hasStatus(DWORD flag);

  IDirectSoundBuffer* buffer_;
  const uint8_t* samples_;
  uint32_t size_;
};

}  // namespace sys
