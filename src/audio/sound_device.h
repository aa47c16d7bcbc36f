// Output of the sound effects. (Placeholder until the audio subsystem lands: it only carries the
// mute switch and the two start-up hooks.)
#pragma once

class SoundDevice {
 public:
  SoundDevice() = default;
  virtual ~SoundDevice() = default;
  // Last step of building the services: a look at the wave output device.
  void probeOutputDevice() {}
  // Attaches to the game window once it exists (the window's handle).
  void openDirectSound(void* /*window*/) {}

  bool muted = false;
};
