// Opening and releasing the mixer of the sound effects.
#include "audio/sound_device.h"

SoundDevice::~SoundDevice() = default;

void SoundDevice::probeOutputDevice() {
  directSoundReady_ = false;
  directSound_.reset();
  sys::use<sys::SoundOutput>().probeWaveOutput();
}

void SoundDevice::openDirectSound(sys::WindowHandle window) {
  // Effects already loaded hold buffers of the first mixer; a second one would strand them.
  if (directSound_) return;
  directSound_ = sys::use<sys::SoundOutput>().createMixer();
  if (directSound_ && directSound_->setExclusiveLevel(window)) directSoundReady_ = true;
}
