// The touch controls' keys in the browser program.
#include "front/web/touch_keys.h"

#include <emscripten.h>

#include "front/web/web_display.h"
#include "sys/drawn/event_keys.h"
#include "sys/key_state.h"

namespace {

TouchKeys* live = nullptr;

// The JavaScript below is laid out by hand.
// clang-format off
// How long after its event a touch's key was first read by a frame, in milliseconds: the last
// few hundred at Module.plimoTouchDelays, for the page's figures.
EM_JS(void, web_note_touch_delay, (double ms), {
  var delays = Module["plimoTouchDelays"] || (Module["plimoTouchDelays"] = []);
  if (delays.length >= 512) delays.shift();
  delays.push(ms);
});
// clang-format on

// The key state as the frames read it, noting when the first frame after a touch reads it: each
// frame's sample starts by asking whether the window is in front.
class ReadAfterTouch : public sys::KeyState {
 public:
  bool downOrPressed(int virtualKey) override {
    return sys::platform<sys::KeyState>().downOrPressed(virtualKey);
  }
  bool gameWindowInFront() override {
    if (touchedAt >= 0) {
      web_note_touch_delay(emscripten_get_now() - touchedAt);
      touchedAt = -1;
    }
    return sys::platform<sys::KeyState>().gameWindowInFront();
  }
  double touchedAt = -1;
};

ReadAfterTouch frameReads;

}  // namespace

TouchKeys::TouchKeys(WebDisplay& displayIn)
    : display(displayIn),
      routing(
          displayIn.drawnWindow(),
          [](uint32_t mask) { sys::reportHeldKeys(sys::KeySource::Touch, mask); },
          [this](const ShellKeyEvent& key) {
            WebDisplay::PageEvent event;
            event.kind = WebDisplay::PageEvent::ShellKeyPress;
            event.shellKey = key;
            display.queue(event);
          }) {
  live = this;
  sys::install<sys::KeyState>(&frameReads);
}

TouchKeys::~TouchKeys() {
  sys::install<sys::KeyState>(nullptr);
  sys::reportHeldKeys(sys::KeySource::Touch, 0);
  live = nullptr;
}

void TouchKeys::held(uint32_t heldMask, double eventTimeMs) {
  const uint32_t heardBefore = routing.heardNow();
  routing.held(heldMask);
  if (routing.heardNow() & ~heardBefore) frameReads.touchedAt = eventTimeMs;
}

void TouchKeys::toggleFullScreen() {
  WebDisplay::PageEvent event;
  event.kind = WebDisplay::PageEvent::ShellKeyPress;
  event.shellKey.key = ShellKey::F11;
  display.queue(event);
}

// The page's touch controls hold these keys now (see TouchKeys::held).
extern "C" EMSCRIPTEN_KEEPALIVE void plimo_touch_keys(uint32_t heldMask, double eventTimeMs) {
  if (live) live->held(heldMask, eventTimeMs);
}

extern "C" EMSCRIPTEN_KEEPALIVE void plimo_touch_full_screen() {
  if (live) live->toggleFullScreen();
}

// The game keys the key state holds now, from every source (the page's tests read it).
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t plimo_held_keys() {
  return sys::heldKeys();
}
