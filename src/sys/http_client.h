// Seam: the one HTTP exchange the game makes, a form POST to the score server, and the address
// form the web links use. The registration's steps (body, reply bound, reply rules) stay in the
// core; a back end only moves bytes and reports how a step failed.
#pragma once

#include <cstdint>
#include <memory>

#include "sys/seam.h"

namespace sys {

// How a step failed: a code and a text, recorded by the caller as they are. The code is the
// library's own error number (WinInet's 12000s; kCurlFailureBase + the CURLcode for libcurl).
struct HttpFailure {
  // The HTTP library or one of its functions is missing (the only negative code a back end gives).
  static constexpr int32_t kNoLibrary = -1;
  int32_t code = 0;
  char text[256] = {};
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Readies the HTTP library (loaded on first use where it is loaded at run time) and opens a
  // connection to host and port (InternetOpenA, InternetConnectA). False with the failure filled:
  // kNoLibrary when the library or one of its functions is missing.
  virtual bool connect(const char* host, uint16_t port, HttpFailure& failure) = 0;
  // Starts a request of verb on path over the connection (HttpOpenRequestA).
  virtual bool openRequest(const char* verb, const char* path, HttpFailure& failure) = 0;
  // Sends the request with one header line of headerLength bytes (no line end) and the body
  // (HttpSendRequestA); status receives the reply's HTTP status, 0 when it is not known. No more
  // than replyLimit bytes of the reply will be read: a back end that takes the reply in during the
  // send keeps no more than that, whatever the server sends.
  virtual bool sendRequest(const char* header, uint32_t headerLength, const char* body,
                           uint32_t bodyLength, uint32_t replyLimit, int32_t& status,
                           HttpFailure& failure) = 0;
  // Reads the next bytes of the reply into buffer, at most size of them; got is 0 at its end
  // (InternetReadFile).
  virtual bool readReply(char* buffer, uint32_t size, uint32_t& got, HttpFailure& failure) = 0;
  // Ends the request, if one was opened (InternetCloseHandle).
  virtual void closeRequest() = 0;
  // The address in the HTTP library's canonical form, terminated, in at most size bytes, while
  // connected (InternetCanonicalizeUrlA, flags 0). False when there is none: use it as built.
  virtual bool canonicalizeAddress(const char* address, char* out, uint32_t size) = 0;
  // Closes the connection and the library's session, whatever was opened.
  virtual void disconnect() = 0;
};

// A new HttpClient of the platform's back end; the core makes one per online action with
// make<HttpClient>().
template <>
std::unique_ptr<HttpClient> makePlatform<HttpClient>();

}  // namespace sys
