// The frame clock in the browser: milliseconds of the page's high-resolution clock, and a sleep
// that hands the main thread back to the browser for its time (the program is built with
// Asyncify, so the blocking main loop and the dialogs' loops run unchanged, and the page's events
// are handled while they wait).
#include <emscripten.h>

#include <cstdint>

#include "sys/clock.h"
#include "sys/web/web_clock.h"

namespace {

// The JavaScript below is laid out by hand.
// clang-format off
// Hands the main thread to the browser for one turn and comes back at once: a message to itself,
// which, unlike a timer, the browser does not hold back for 4 ms when it comes often.
EM_ASYNC_JS(void, web_yield, (), {
  await new Promise(function(resolve) {
    var channel = new MessageChannel();
    channel.port1.onmessage = function() { resolve(); };
    channel.port2.postMessage(0);
  });
});
// clang-format on

}  // namespace

namespace sys {
namespace {

double waitEnded = emscripten_get_now();
double waited = 0;

class WebClock : public Clock {
 public:
  uint32_t now() override { return uint32_t(uint64_t(emscripten_get_now())); }
  // The browser's timers keep to a few milliseconds, which the 40 ms frame does not notice.
  void sleep(uint32_t ms) override {
    const double start = emscripten_get_now();
    if (ms == 0)
      web_yield();
    else
      emscripten_sleep(ms);
    waitEnded = emscripten_get_now();
    waited += waitEnded - start;
  }
  void useFinestPeriod() override {}
};

}  // namespace

double webMsSinceWait() {
  return emscripten_get_now() - waitEnded;
}

double webMsWaited() {
  return waited;
}

void webYieldWhenBusy() {
  // A task of 4 ms here stays well under the 50 ms that counts as long on a phone four times
  // slower, even when the next step runs on for a while before the program asks again.
  constexpr double kLongestTaskMs = 4;
  if (webMsSinceWait() > kLongestTaskMs) use<Clock>().sleep(0);
}

template <>
Clock& platform<Clock>() {
  static WebClock instance;
  return instance;
}

}  // namespace sys
