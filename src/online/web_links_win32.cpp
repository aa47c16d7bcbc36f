// The browser and the two pages that carry the computer identity.
#include <windows.h>

#include <shellapi.h>

#include <cstring>
#include <string>

#include "online/computer_id.h"
#include "online/internet_layer_win32.h"
#include "online/web_addresses.h"
#include "online/web_links.h"

namespace {

// The address in WinInet's canonical form when the layer opens, else as built.
void openCanonical(const std::string& address) {
  RegistrationRequest failures;  // a report nobody reads
  std::memset(&failures, 0, sizeof failures);
  // Static, so these 16 KB stay off the stack; each call overwrites the last address.
  static char canonical[16384];
  const char* chosen = address.c_str();
  if (openInternet(failures)) {
    // One byte is held back, so there is room for the terminator written below.
    DWORD length = sizeof canonical - 1;
    if (internetLayer().internetCanonicalizeUrl(address.c_str(), canonical, &length, 0)) {
      canonical[sizeof canonical - 1] = 0;
      chosen = canonical;
    }
    // Runs only after a successful openInternet, whether or not the address could be converted.
    closeInternet();
  }
  openBrowser(chosen);
}

// ShellExecuteA reports success with a value above 32; smaller ones are error codes.
bool started(HINSTANCE result) {
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace

void openBrowser(const char* address) {
  // Tries the program registered for the address first. If that does not start, two browsers are
  // tried by name with the address as their argument, and the message box appears only when all
  // three attempts fail.
  if (started(ShellExecuteA(GetDesktopWindow(), "open", address, nullptr, nullptr, SW_SHOWNORMAL)))
    return;
  if (started(
          ShellExecuteA(GetDesktopWindow(), "open", "netscape", address, nullptr, SW_SHOWNORMAL)))
    return;
  if (started(
          ShellExecuteA(GetDesktopWindow(), "open", "iexplore", address, nullptr, SW_SHOWNORMAL)))
    return;
  MessageBoxA(nullptr, "Unable to open web browser window", "error", MB_OK);
}

void sendGameToFriend(int32_t gameId, const char* sender, const char* recipient) {
  // The identity must exist before its text is put into the address.
  ensureComputerId();
  openCanonical(sendGameAddress(guidText(computerId()), gameId, sender ? sender : "",
                                recipient ? recipient : ""));
}

void openMemberPage(int32_t gameId, const char* userName, const char* password) {
  ensureComputerId();
  openCanonical(memberPageAddress(guidText(computerId()), gameId, userName ? userName : "",
                                  password ? password : ""));
}
