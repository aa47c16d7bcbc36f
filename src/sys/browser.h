// Seam: the user's web browser.
#pragma once

#include "sys/seam.h"

namespace sys {

class Browser {
 public:
  virtual ~Browser() = default;
  // Opens the address in the user's web browser and returns without waiting for it
  // (ShellExecuteA). False when no browser could be started.
  virtual bool open(const char* address) = 0;
};

// The platform's back end; the core reaches it with use<Browser>().
template <>
Browser& platform<Browser>();

}  // namespace sys
