// Native programs without a network: there is no HTTP library, as on a computer without one.
#include <cstring>

#include "sys/http_client.h"

namespace sys {
namespace {

// Fails each step of an HTTP exchange in the same way: connect fills in the failure and returns
// false, and openRequest, sendRequest and readReply hand their own failure to it.
class NoHttpClient : public HttpClient {
 public:
  bool connect(const char*, uint16_t, HttpFailure& failure) override {
    failure.code = HttpFailure::kNoLibrary;
    std::strncpy(failure.text, "no HTTP library in this program", sizeof failure.text - 1);
    return false;
  }
  bool openRequest(const char*, const char*, HttpFailure& failure) override {
    // connect ignores its address and port, so null and 0 are enough here.
    return connect(nullptr, 0, failure);
  }
  bool sendRequest(const char*, uint32_t, const char*, uint32_t, uint32_t, int32_t& status,
                   HttpFailure& failure) override {
    status = 0;
    return connect(nullptr, 0, failure);
  }
  bool readReply(char*, uint32_t, uint32_t& got, HttpFailure& failure) override {
    // Cleared before failing, so a caller that looks at the count finds no bytes.
    got = 0;
    return connect(nullptr, 0, failure);
  }
  void closeRequest() override {}
  bool canonicalizeAddress(const char*, char*, uint32_t) override { return false; }
  void disconnect() override {}
};

}  // namespace

template <>
std::unique_ptr<HttpClient> makePlatform<HttpClient>() {
  return std::make_unique<NoHttpClient>();
}

}  // namespace sys
