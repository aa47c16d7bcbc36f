// Native programs without a desktop: no browser can be started.
#include "sys/browser.h"

namespace sys {
namespace {

class NoBrowser : public Browser {
 public:
  bool open(const char*) override { return false; }
};

}  // namespace

template <>
Browser& platform<Browser>() {
  static NoBrowser instance;
  return instance;
}

}  // namespace sys
