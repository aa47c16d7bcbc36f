// Seam: the frame clock's view of time.
#pragma once

#include <cstdint>
#include "sys/seam.h"

namespace sys {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary origin; wraps at 2^32 (timeGetTime).
  virtual uint32_t now() = 0;
  // Blocks the calling thread for about ms milliseconds (Sleep).
  virtual void sleep(uint32_t ms) = 0;
  // Puts the finest timer period of the system in force, so that sleep() keeps to about a
  // millisecond (timeGetDevCaps, then timeBeginPeriod with its minimum). Cheap to repeat.
  virtual void useFinestPeriod() = 0;
};

// The platform's back end (Win32 layer or null layer); the core reaches it with use<Clock>().
template <>
Clock& platform<Clock>();

}  // namespace sys
