// The browser and the two pages that carry the computer identity.
#include "online/web_links.h"

#include <string>

#include "build_settings.h"
#include "online/computer_id.h"
#include "online/web_addresses.h"
#include "sys/browser.h"
#include "sys/http_client.h"
#include "sys/message_box.h"

namespace {

// The address in the HTTP library's canonical form when it opens, else as built.
void openCanonical(const std::string& address) {
  static char canonical[16384];
  const char* chosen = address.c_str();
  auto http = sys::make<sys::HttpClient>();
  sys::HttpFailure ignored;  // a report nobody reads
  if (http->connect(PLIMO_SCORE_HOST, PLIMO_HTTP_PORT, ignored)) {
    if (http->canonicalizeAddress(address.c_str(), canonical, sizeof canonical)) chosen = canonical;
    http->disconnect();
  }
  openBrowser(chosen);
}

}  // namespace

void openBrowser(const char* address) {
  if (sys::use<sys::Browser>().open(address ? address : "")) return;
  sys::use<sys::MessageBoxes>().ask(nullptr, "Unable to open web browser window", "error",
                                    sys::MessageButtons::Ok);
}

void sendGameToFriend(int32_t gameId, const char* sender, const char* recipient) {
  ensureComputerId();
  openCanonical(sendGameAddress(guidText(computerId()), gameId, sender ? sender : "",
                                recipient ? recipient : ""));
}

void openMemberPage(int32_t gameId, const char* userName, const char* password) {
  ensureComputerId();
  openCanonical(memberPageAddress(guidText(computerId()), gameId, userName ? userName : "",
                                  password ? password : ""));
}
