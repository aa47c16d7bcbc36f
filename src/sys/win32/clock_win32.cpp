// The frame clock on the multimedia timer.
#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>

#include "sys/clock.h"

namespace sys {
namespace {

class Win32Clock : public Clock {
 public:
  uint32_t now() override { return timeGetTime(); }
  void sleep(uint32_t ms) override { Sleep(ms); }
  void useFinestPeriod() override {
    TIMECAPS caps{};
    timeGetDevCaps(&caps, sizeof caps);
    timeBeginPeriod(caps.wPeriodMin);
  }
};

}  // namespace

template <>
Clock& platform<Clock>() {
  static Win32Clock instance;
  return instance;
}

}  // namespace sys
