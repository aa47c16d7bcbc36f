// The application-wide services: building them hands the back buffer to the video layer as the
// screen and probes the sound output; going hands it back.
#include "app/services.h"

#include "gfx/screen.h"

Services::Services() {
  setScreen(&screen);
  sound.probeOutputDevice();
}

Services::~Services() {
  if (::screen() == &screen) setScreen(nullptr);
}

GameServices Services::forGame() {
  return GameServices{&sound, &catalogue, &keyboard, &mouse};
}
