// The page's game pads.
#include "front/web/web_pads.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "shell/shell_trace.h"
#include "sys/clock.h"
#include "sys/drawn/event_keys.h"

namespace {

// The JavaScript below is laid out by hand.
// clang-format off
// The line under the game about a pad the game does not read; null hides it.
EM_JS(void, web_pad_note, (const char* name), {
  var note = document.getElementById("pad-note");
  if (!note) return;
  note.textContent = name ? "The game pad \u201c" + UTF8ToString(name) +
      "\u201d has no standard layout in this browser: the game does not read it." : "";
  note.hidden = !name;
});

EM_JS(void, web_pads_in_use, (int inUse), {
  document.body.classList.toggle("pad-in-use", !!inUse);
  if (Module["onPlimoPadInUse"]) Module["onPlimoPadInUse"](!!inUse);
});
// clang-format on

void heldByPads(uint32_t heldMask) {
  sys::reportHeldKeys(sys::KeySource::Pad, heldMask);
}

}  // namespace

WebPads::WebPads(DrawnWindow& window) : routing(window, heldByPads) {}

bool WebPads::read(int slot, PadState& state, bool& standard) {
  state = PadState();
  if (emscripten_get_gamepad_status(slot, &sample) != EMSCRIPTEN_RESULT_SUCCESS ||
      !sample.connected)
    return false;
  standard = std::strcmp(sample.mapping, "standard") == 0;
  if (!standard) return true;
  state.connected = true;
  // A standard pad's buttons are in our order; its axes are the left and the right stick.
  const int buttons = std::min(sample.numButtons, int(kPadButtonCount));
  for (int b = 0; b < buttons; ++b) state.set(PadButton(b), sample.digitalButton[b] != 0);
  float* axes[] = {&state.leftX, &state.leftY, &state.rightX, &state.rightY};
  const int count = std::min(sample.numAxes, 4);
  for (int a = 0; a < count; ++a) *axes[a] = std::clamp(float(sample.axis[a]), -1.0f, 1.0f);
  return true;
}

void WebPads::poll() {
  const int slots = emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS
                        ? std::min(emscripten_get_num_gamepads(), kMaxPads)
                        : 0;
  // The first pad the game does not read, named under the game.
  bool ignored = false;
  char ignoredName[sizeof sample.id] = "";
  bool anyStandard = false;
  for (int slot = 0; slot < kMaxPads; ++slot) {
    PadState state;
    bool standard = false;
    if (slot < slots && read(slot, state, standard) && !standard && !ignored) {
      ignored = true;
      std::memcpy(ignoredName, sample.id, sizeof ignoredName);
    }
    if (state.connected != states[slot].connected && shellTracing()) {
      std::string line = "{\"event\":\"pad\",\"connected\":" +
                         std::string(state.connected ? "true" : "false") +
                         ",\"slot\":" + std::to_string(slot);
      if (state.connected) line += ",\"name\":" + jsonText(sample.id);
      shellTrace(line + "}");
    }
    states[slot] = state;
    anyStandard = anyStandard || state.connected;
  }
  routing.poll(states, sys::use<sys::Clock>().now());
  if (ignored != ignoredShown || std::strcmp(ignoredName, shownName) != 0) {
    ignoredShown = ignored;
    std::memcpy(shownName, ignoredName, sizeof shownName);
    web_pad_note(ignored ? ignoredName : nullptr);
  }
  if (anyStandard != inUse) {
    inUse = anyStandard;
    web_pads_in_use(inUse ? 1 : 0);
  }
}
