// The page's touch controls (touch_controls.js) in the browser program: the game keys that the
// fingers on them hold, handed over whole at every pointer event of the page and routed as the
// keyboard's keys are (shell/held_key_routing.h). The game's share goes into the key state at
// once, so the next frame hears it even when the touch came while the frame clock waited; keys
// for the menu or a dialog wait for the display's next pump, as the page's other events do. Also
// the controls' full-screen button, and the page's figure of how soon a touch is heard.
#pragma once

#include <cstdint>

#include "shell/held_key_routing.h"

class WebDisplay;

class TouchKeys {
 public:
  explicit TouchKeys(WebDisplay& display);
  ~TouchKeys();
  TouchKeys(const TouchKeys&) = delete;
  TouchKeys& operator=(const TouchKeys&) = delete;

  // The fingers hold these keys now, bits as in a held-key mask (sys/drawn/event_keys.h); the
  // page's event came at eventTimeMs (performance.now()).
  void held(uint32_t heldMask, double eventTimeMs);
  // The full-screen button: full screen and back, as F11.
  void toggleFullScreen();

 private:
  WebDisplay& display;
  HeldKeyRouting routing;
};
