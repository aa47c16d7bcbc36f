// A clock that moves only when the game sleeps, so every frame after the first is exactly on
// time and a run takes no longer than its computation.
#pragma once

#include <cstdint>

#include "sys/clock.h"

class VirtualClock : public sys::Clock {
 public:
  uint32_t now() override { return time; }
  void sleep(uint32_t ms) override { time += ms; }
  void useFinestPeriod() override {}

  uint32_t time = 100000;
};
