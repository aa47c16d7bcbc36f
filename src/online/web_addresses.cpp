// Building the web addresses.
#include "online/web_addresses.h"

#include "build_settings.h"
#include "online/percent_encode.h"

namespace {

// Puts together the addresses of the web pages from the build's hosts and port. Each address
// starts from origin, either through web or, for the redirect page, with a host of its own. The
// functions only return text; opening the page is left to the caller.
std::string origin(const char* host) {
  std::string text = std::string("http://") + host;
  // Port 80 is the default for http and is left out; 8080 would give :8080 after the host.
  if (PLIMO_HTTP_PORT != 80) text += ":" + std::to_string(PLIMO_HTTP_PORT);
  return text;
}

std::string web() {
  return origin(PLIMO_WEB_HOST);
}

}  // namespace

std::string sendGameAddress(const std::string& computerIdText, int32_t gameId,
                            const std::string& sender, const std::string& recipient) {
  return web() + "/sendgamefromgame.asp?computerid=" + computerIdText +
         "&gameid=" + std::to_string(gameId) + "&from=" + percentEncode(sender) +
         "&to=" + percentEncode(recipient);
}

std::string memberPageAddress(const std::string& computerIdText, int32_t gameId,
                              const std::string& userName, const std::string& password) {
  return web() + "/user/default.asp?computerid=" + computerIdText +
         "&gameid=" + std::to_string(gameId) + "&loginname=" + percentEncode(userName) +
         "&loginpassword=" + percentEncode(password) + "&showable=1";
}

std::string versionAddress(int32_t versionNumber) {
  return web() + "/version.asp?gameid=" + std::to_string(versionNumber);
}

std::string dllAddress() {
  return web() + "/dll/";
}

// The game number is written out here, so it must be changed together with kGameId.
std::string redirectAddress(const char* button) {
  return origin(PLIMO_REDIRECT_HOST) + "/redirect.asp?gameid=25&button=" + button;
}

// For the user Ann the address ends in button=getpassAnn.
std::string getpassAddress(const std::string& userName) {
  return redirectAddress("getpass") + percentEncode(userName);
}
