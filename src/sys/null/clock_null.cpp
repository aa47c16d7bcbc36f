// Native clock on std::chrono.
#include <chrono>
#include <thread>

#include "sys/clock.h"

namespace sys {
namespace {

// Reads milliseconds from std::chrono's steady clock, which changes to the system time do not
// move, and sleeps on the calling thread.
class SteadyClock : public Clock {
 public:
  uint32_t now() override {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Keeps the low 32 bits, so the count wraps to 0 after 4294967295.
    return static_cast<uint32_t>(ms.count());
  }
  void sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void useFinestPeriod() override {}
};

}  // namespace

template <>
Clock& platform<Clock>() {
  static SteadyClock instance;
  return instance;
}

}  // namespace sys
