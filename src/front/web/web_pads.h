// The browser program's game pads: the page's Gamepad API sampled once a pass and handed to the
// shell's pad routing (shell/pad_routing.h), which gives the game its keys and works the menu and
// the dialogs. Only pads in the browser's "standard" layout are read; any other is left alone,
// and a line under the game (#pad-note) says so while one is connected. A browser shows a pad to
// the page only once a button on it was pressed, and a pad pulled out leaves its slot empty; the
// pads in the other slots keep theirs. While a standard pad is connected the page's body has the
// class "pad-in-use" (and Module.onPlimoPadInUse(true) is called; false when the last goes), so
// the page can put away what only touch needs.
#pragma once

#include <emscripten/html5.h>

#include "engine/pad_state.h"
#include "shell/pad_routing.h"

class DrawnWindow;

class WebPads {
 public:
  explicit WebPads(DrawnWindow& window);
  WebPads(const WebPads&) = delete;
  WebPads& operator=(const WebPads&) = delete;

  // Samples the pads and hands them on; after the pass's page events.
  void poll();

 private:
  // Reads slot i of the last sample into state; false for an empty slot. standard tells whether
  // the pad there is laid out as a standard one.
  bool read(int slot, PadState& state, bool& standard);

  PadRouting routing;
  PadState states[kMaxPads];
  // The sample of one pad, kept rather than made on the stack each pass (it is 1.6 KiB).
  EmscriptenGamepadEvent sample = {};
  bool ignoredShown = false;
  char shownName[sizeof sample.id] = "";
  bool inUse = false;
};
