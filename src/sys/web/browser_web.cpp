// The browser seam in the browser: a web link opens in a new tab of the page's own browser.
#include <emscripten.h>

#include <cstring>

#include "sys/browser.h"

namespace {

// 1 when the tab opened; a browser that blocks it (no click or key shortly before) gives 0.
EM_JS(int, web_open_tab, (const char* address), {
  var opened = window.open(UTF8ToString(address), "_blank");
  if (!opened) return 0;
  opened.opener = null;  // the new page cannot reach back into the game's
  return 1;
});

}  // namespace

namespace sys {
namespace {

class TabBrowser : public Browser {
 public:
  bool open(const char* address) override {
    // Web pages only: an address of another kind (javascript:, data:) would run in the game's page.
    if (!address || (std::strncmp(address, "http://", 7) != 0 &&
                     std::strncmp(address, "https://", 8) != 0))
      return false;
    return web_open_tab(address) != 0;
  }
};

}  // namespace

template <>
Browser& platform<Browser>() {
  static TabBrowser instance;
  return instance;
}

}  // namespace sys
