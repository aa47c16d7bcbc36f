// One score registration over the Linux program's back ends (settings file, system facts,
// libcurl), for the online tests:
//   plimo_online_probe register USER PASSWORD SCORE [--quick-clock]
//       registerScore against the score server built in
//   plimo_online_probe post PORT USER PASSWORD SCORE [--quick-clock]
//       postRegistration over a connection to 127.0.0.1:PORT (a server of the test's)
// Prints one line of JSON: what registerScore or postRegistration returned, the request's result
// code, version number and message (as hex, whatever its bytes), and the seconds it took.
// --quick-clock skips the three-second clock-rate measurement, the one fact nobody checks.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "online/registration.h"
#include "online/registration_request.h"
#include "sys/system_info.h"

namespace {

// The Linux system's facts, with a calendar clock that moves a second every 10 reads.
class QuickClock : public sys::SystemInfo {
 public:
  explicit QuickClock(sys::SystemInfo& real) : real_(real) {}
  uint32_t versionWord() override { return real_.versionWord(); }
  uint32_t processorType() override { return real_.processorType(); }
  int64_t calendarSeconds() override { return 1000 + reads_++ / 10; }
  bool programFilePath(char* out, uint32_t size) override {
    return real_.programFilePath(out, size);
  }
  bool newGuid(uint8_t out[16]) override { return real_.newGuid(out); }

 private:
  sys::SystemInfo& real_;
  int64_t reads_ = 0;
};

int usage() {
  std::fprintf(stderr,
               "usage: plimo_online_probe register USER PASSWORD SCORE [--quick-clock]\n"
               "       plimo_online_probe post PORT USER PASSWORD SCORE [--quick-clock]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const bool post = std::strcmp(argv[1], "post") == 0;
  if (!post && std::strcmp(argv[1], "register") != 0) return usage();
  const int first = post ? 3 : 2;
  if (argc < first + 3 || argc > first + 4) return usage();
  if (argc == first + 4 && std::strcmp(argv[first + 3], "--quick-clock") != 0) return usage();
  QuickClock quick(sys::use<sys::SystemInfo>());
  if (argc == first + 4) sys::install<sys::SystemInfo>(&quick);

  RegistrationRequest& request = registrationRequest();
  resetRegistrationRequest(request);
  request.gameId = kGameId;
  request.versionNumber = 1;
  copyField(request.userName, kMaxUserName, argv[first]);
  copyField(request.password, kMaxPassword, argv[first + 1]);
  request.sentScore = std::atoi(argv[first + 2]);
  request.bestGameTime = 61000;
  request.totalPlayTime = 90000;

  const auto start = std::chrono::steady_clock::now();
  int returned = 0;
  if (post) {
    auto http = sys::make<sys::HttpClient>();
    sys::HttpFailure failure;
    const long port = std::strtol(argv[2], nullptr, 10);
    if (!http->connect("127.0.0.1", static_cast<uint16_t>(port), failure)) {
      recordFailure(request, failure.code, failure.text);
      returned = -1;
    } else {
      returned = postRegistration(*http, request);
      http->disconnect();
    }
  } else {
    returned = registerScore(request);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::string hex;
  for (const char* p = request.message; *p; ++p) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(*p));
    hex += pair;
  }
  std::printf(
      "{\"returned\": %d, \"result\": %d, \"version\": %d, \"message_hex\": \"%s\", "
      "\"seconds\": %.3f}\n",
      returned, static_cast<int>(request.resultCode), static_cast<int>(request.versionNumber),
      hex.c_str(), seconds);
  sys::install<sys::SystemInfo>(nullptr);
  return 0;
}
