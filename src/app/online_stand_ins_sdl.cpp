// Stand-ins for the online layer's system side in the Linux program until it has its own: the
// registration fails as when no Internet layer can be loaded, and pages are not opened.
#include <cstdio>

#include "online/registration.h"
#include "online/web_links.h"

int registerScore(RegistrationRequest& request) {
  request.resultCode = kResultNoInternetLayer;
  return -1;
}

void openBrowser(const char* address) {
  std::fprintf(stderr, "plimo: would open %s\n", address);
}

void sendGameToFriend(int32_t, const char*, const char*) {}

void openMemberPage(int32_t, const char*, const char*) {}
