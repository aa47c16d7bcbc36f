// The browser routine: the address goes to whatever the system opens web addresses with.
#include <windows.h>

#include "app/open_browser.h"

void openBrowser(const char* address) {
  ShellExecuteA(GetDesktopWindow(), "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}
