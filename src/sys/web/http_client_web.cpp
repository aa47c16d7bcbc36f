// The HTTP seam in the browser: fetch() to the page's own origin, whatever host the program was
// built for, so the page registers with the server it came from and needs no permission across
// origins. The exchange is made in the send, as libcurl's is: the reply is taken in then, never
// more of it than the caller will read, and handed out from memory. The program waits for the
// answer (Asyncify), as the other programs wait for theirs.
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sys/http_client.h"
#include "sys/reply_buffer.h"
#include "sys/web/http_client_web.h"

namespace {

// The JavaScript below is laid out by hand.
// clang-format off

// Sends the request and takes in at most replyLimit bytes of the reply into reply; the number
// taken, or -(kind of failure) with its text in failureText. The status goes to *status.
EM_ASYNC_JS(int, web_http_exchange,
            (const char* verb, const char* path, const char* header, int headerLength,
             const char* body, int bodyLength, char* reply, int replyLimit, int* status,
             char* failureText, int failureSize, int timeoutMs), {
  var method = UTF8ToString(verb);
  var address = new URL(UTF8ToString(path), location.origin).href;
  var headers = new Headers();
  var line = UTF8ToString(header, headerLength);
  var colon = line.indexOf(":");
  if (colon > 0) headers.set(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
  var sent = HEAPU8.slice(body, body + bodyLength);
  var controller = new AbortController();
  var timer = setTimeout(function() { controller.abort(); }, timeoutMs);
  var failed = function(kind, text) {
    stringToUTF8(text, failureText, failureSize);
    return -kind;
  };
  var response;
  try {
    response = await fetch(address, {method: method, headers: headers, body: sent,
                                     credentials: "same-origin", redirect: "manual",
                                     cache: "no-store", signal: controller.signal});
  } catch (e) {
    clearTimeout(timer);
    return controller.signal.aborted ? failed(2, "the server did not answer in time")
                                     : failed(1, "the server could not be reached: " + e.message);
  }
  HEAP32[status >> 2] = response.status;
  var taken = 0;
  try {
    if (response.body) {
      var reader = response.body.getReader();
      while (taken < replyLimit) {
        var step = await reader.read();
        if (step.done) break;
        var piece = step.value.subarray(0, replyLimit - taken);
        HEAPU8.set(piece, reply + taken);
        taken += piece.length;
      }
      // The rest is never read.
      reader.cancel().catch(function() {});
    }
  } catch (e) {
    clearTimeout(timer);
    return controller.signal.aborted ? failed(2, "the server did not answer in time")
                                     : failed(3, "the reply broke off: " + e.message);
  }
  clearTimeout(timer);
  return taken;
});

// clang-format on

}  // namespace

namespace sys {
namespace {

void fail(HttpFailure& failure, int32_t kind, const char* text) {
  failure.code = kFetchFailureBase + kind;
  std::snprintf(failure.text, sizeof failure.text, "%s", text);
}

class FetchClient : public HttpClient {
 public:
  // The page's own origin stands for the host and port; nothing goes over the network yet.
  bool connect(const char*, uint16_t, HttpFailure&) override {
    connected_ = true;
    return true;
  }

  bool openRequest(const char* verb, const char* path, HttpFailure& failure) override {
    closeRequest();
    if (!connected_) {
      fail(failure, kFetchNotConnected, "not connected");
      return false;
    }
    // Only a path of the page's own server: an address with a host of its own is not one.
    if (!path || path[0] != '/' || path[1] == '/') {
      fail(failure, kFetchBadAddress, "not a path of the page's server");
      return false;
    }
    verb_ = verb ? verb : "POST";
    path_ = path;
    opened_ = true;
    return true;
  }

  bool sendRequest(const char* header, uint32_t headerLength, const char* body, uint32_t bodyLength,
                   uint32_t replyLimit, int32_t& status, HttpFailure& failure) override {
    status = 0;
    reply_.clear();
    if (!opened_) {
      fail(failure, kFetchNotConnected, "no request");
      return false;
    }
    reply_.start(replyLimit);
    char* room = reply_.room();
    int answered = 0;
    char text[sizeof failure.text] = {};
    const int taken = web_http_exchange(verb_.c_str(), path_.c_str(), header ? header : "",
                                        header ? int(headerLength) : 0, body ? body : "",
                                        body ? int(bodyLength) : 0, room, int(replyLimit),
                                        &answered, text, int(sizeof text), kFetchTimeoutMs);
    if (taken < 0) {
      reply_.clear();
      fail(failure, -taken, text);
      return false;
    }
    reply_.filled(size_t(taken));
    if (answered > 0 && answered < 1000) status = answered;
    return true;
  }

  bool readReply(char* buffer, uint32_t size, uint32_t& got, HttpFailure& failure) override {
    got = 0;
    if (!opened_) {
      fail(failure, kFetchNotConnected, "no request");
      return false;
    }
    got = reply_.read(buffer, size);
    return true;
  }

  void closeRequest() override {
    reply_.clear();
    opened_ = false;
  }

  // The browser has no canonical form that WinInet's would match; the address goes as built.
  bool canonicalizeAddress(const char*, char*, uint32_t) override { return false; }

  void disconnect() override {
    closeRequest();
    connected_ = false;
  }

 private:
  bool connected_ = false;
  bool opened_ = false;
  std::string verb_;
  std::string path_;
  ReplyBuffer reply_;
};

}  // namespace

template <>
std::unique_ptr<HttpClient> makePlatform<HttpClient>() {
  return std::make_unique<FetchClient>();
}

}  // namespace sys
