// The frame clock over SDL's millisecond counter and its sleep.
#include <SDL.h>

#include "sys/clock.h"

namespace sys {
namespace {

class SdlClock : public Clock {
 public:
  uint32_t now() override { return SDL_GetTicks(); }
  void sleep(uint32_t ms) override { SDL_Delay(ms); }
  // SDL_Delay already keeps to about a millisecond on Linux.
  void useFinestPeriod() override {}
};

}  // namespace

template <>
Clock& platform<Clock>() {
  static SdlClock instance;
  return instance;
}

}  // namespace sys
