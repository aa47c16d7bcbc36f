// One short sound of the game: a static buffer made once from a "WAVE" resource, and two
// duplicates of it played in turn so that the same sound can overlap itself once.
#pragma once

#include <cstdint>

#include "engine/scene_object.h"
#include "sys/sound_output.h"

class SoundDevice;

class SoundEffect : public SceneObject {
 public:
  explicit SoundEffect(SoundDevice* device);
  ~SoundEffect() override;

  // name is a resource name or sys::resourceId(id). Without such a "WAVE" resource the effect is
  // silent. On the mixer path a resource that gives no buffer ends the program with a message.
  void loadWave(const char* name);
  // Starts the effect once and returns at once; does nothing while the device is muted.
  void play();

  bool isLoaded() const { return loaded; }
  bool isFromResource() const { return fromResource; }
  bool usesMixer() const { return deviceReady; }
  int32_t nextDuplicate() const { return nextDuplicate_; }
  sys::SoundBuffer* templateBuffer() const { return templateBuffer_; }
  sys::SoundBuffer* duplicateBuffer(int index) const { return duplicateBuffers[index & 1]; }

  int32_t volume = 0;  // hundredths of a decibel of attenuation
  int32_t pan = 0;     // hundredths of a decibel towards one side

 private:
  void loadFromResource(const char* name);
  sys::SoundBuffer* createBufferFromResource(sys::SoundMixer* mixer, const char* name);
  void forgetBuffers();
  void restoreLostBuffers();

  SoundDevice* device;
  const char* resourceName = nullptr;
  int32_t nextDuplicate_ = 0;
  bool deviceReady = false;
  bool loaded = false;
  bool fromResource = false;
  // The three buffers belong to the device's mixer.
  sys::SoundBuffer* templateBuffer_ = nullptr;
  sys::SoundBuffer* duplicateBuffers[2] = {nullptr, nullptr};
};
