// Output of the sound effects: the mixer opened for the game window, and the switch that
// silences every effect.
#pragma once

#include <memory>

#include "sys/sound_output.h"

class SoundDevice {
 public:
  SoundDevice() = default;
  virtual ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // Last step of building the services: forgets any mixer and looks at the wave output device.
  void probeOutputDevice();
  // Opens the mixer for the game window (its handle) and takes the device for it alone; effects
  // loaded afterwards play through the mixer when both steps succeeded. A mixer whose exclusive
  // level was refused is kept, unused, until exit. Once a mixer exists further calls do nothing.
  void openDirectSound(sys::WindowHandle window);

  bool directSoundReady() const { return directSoundReady_; }
  sys::SoundMixer* directSound() const { return directSound_.get(); }

  // Set by the game every frame from the sound-effects switch.
  bool muted = false;

 private:
  bool directSoundReady_ = false;
  std::unique_ptr<sys::SoundMixer> directSound_;
};
