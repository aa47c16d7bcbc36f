// The browser through xdg-open, the desktop's own choice of program for an address.
#include "sys/browser.h"
#include "sys/posix/start_detached.h"

namespace sys {
namespace {

class XdgBrowser : public Browser {
 public:
  bool open(const char* address) override {
    // The address is one argument and no shell sees it; one that starts like an option is not
    // an address and is not handed on as one.
    if (!address || !address[0] || address[0] == '-') return false;
    const char* const argv[] = {"xdg-open", address, nullptr};
    return startDetached(argv);
  }
};

}  // namespace

template <>
Browser& platform<Browser>() {
  static XdgBrowser instance;
  return instance;
}

}  // namespace sys
