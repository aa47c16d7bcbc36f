// Opening and releasing the mixer of the sound effects.
#include "audio/sound_device.h"

SoundDevice::~SoundDevice() = default;

void SoundDevice::probeOutputDevice() {
  directSoundReady_ = false;
  directSound_.reset();
  sys::soundOutput().probeWaveOutput();
}

void SoundDevice::openDirectSound(void* window) {
  // Effects already loaded hold buffers of the first mixer; a second one would strand them.
  if (directSound_) return;
  directSound_ = sys::soundOutput().createMixer();
  if (directSound_ && directSound_->setExclusiveLevel(window)) directSoundReady_ = true;
}
