// A clock for tests: time moves only when the test or a sleep moves it.
#pragma once

#include <cstdint>
#include <vector>

#include "sys/clock.h"

class FakeClock : public sys::Clock {
 public:
  FakeClock() { sys::install<sys::Clock>(this); }
  ~FakeClock() override { sys::install<sys::Clock>(nullptr); }

  uint32_t now() override { return time; }
  void sleep(uint32_t ms) override {
    sleeps.push_back(ms);
    time += ms;
  }
  void useFinestPeriod() override { ++periodRequests; }

  uint32_t time = 1000;
  std::vector<uint32_t> sleeps;
  int periodRequests = 0;
};
