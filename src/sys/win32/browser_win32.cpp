// The browser through the shell: the address itself, then the two browsers of the day by name.
#include <windows.h>

#include <shellapi.h>

#include "sys/browser.h"

namespace sys {
namespace {

bool started(HINSTANCE result) {
  return reinterpret_cast<INT_PTR>(result) > 32;
}

class ShellBrowser : public Browser {
 public:
  bool open(const char* address) override {
    return started(ShellExecuteA(GetDesktopWindow(), "open", address, nullptr, nullptr,
                                 SW_SHOWNORMAL)) ||
           started(ShellExecuteA(GetDesktopWindow(), "open", "netscape", address, nullptr,
                                 SW_SHOWNORMAL)) ||
           started(ShellExecuteA(GetDesktopWindow(), "open", "iexplore", address, nullptr,
                                 SW_SHOWNORMAL));
  }
};

}  // namespace

template <>
Browser& platform<Browser>() {
  static ShellBrowser instance;
  return instance;
}

}  // namespace sys
