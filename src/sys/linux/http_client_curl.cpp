// The HTTP seam over libcurl. curl does the whole exchange in one call, so the reply is taken in
// during the send, never more of it than the caller will read, and handed out from memory.
#include "sys/linux/http_client_curl.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "sys/http_client.h"
#include "sys/reply_buffer.h"

namespace sys {
namespace {

void fail(HttpFailure& failure, CURLcode code, const char* detail) {
  failure.code = kCurlFailureBase + static_cast<int32_t>(code);
  const char* text = curl_easy_strerror(code);
  if (detail && detail[0])
    std::snprintf(failure.text, sizeof failure.text, "%s: %s", text, detail);
  else
    std::snprintf(failure.text, sizeof failure.text, "%s", text);
}

bool libraryReady() {
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  return started == CURLE_OK;
}

class CurlClient : public HttpClient {
 public:
  ~CurlClient() override { disconnect(); }

  bool connect(const char* host, uint16_t port, HttpFailure& failure) override {
    disconnect();
    // As with WinInet, nothing goes over the network before the request is sent.
    if (!libraryReady() || !(curl_ = curl_easy_init())) {
      fail(failure, CURLE_FAILED_INIT, "libcurl could not be started");
      return false;
    }
    host_ = host ? host : "";
    port_ = port;
    return true;
  }

  bool openRequest(const char* verb, const char* path, HttpFailure& failure) override {
    closeRequest();
    if (!curl_) {
      fail(failure, CURLE_FAILED_INIT, "not connected");
      return false;
    }
    // The address from its parts, so any host name or address form comes out right.
    CURLU* url = curl_url();
    char* text = nullptr;
    const std::string portText = std::to_string(port_);
    const bool built = url && curl_url_set(url, CURLUPART_SCHEME, "http", 0) == CURLUE_OK &&
                       curl_url_set(url, CURLUPART_HOST, host_.c_str(), 0) == CURLUE_OK &&
                       curl_url_set(url, CURLUPART_PORT, portText.c_str(), 0) == CURLUE_OK &&
                       curl_url_set(url, CURLUPART_PATH, path, 0) == CURLUE_OK &&
                       curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK;
    if (built) address_ = text;
    curl_free(text);
    curl_url_cleanup(url);
    if (!built) {
      fail(failure, CURLE_URL_MALFORMAT, host_.c_str());
      return false;
    }
    verb_ = verb ? verb : "POST";
    opened_ = true;
    return true;
  }

  bool sendRequest(const char* header, uint32_t headerLength, const char* body, uint32_t bodyLength,
                   uint32_t replyLimit, int32_t& status, HttpFailure& failure) override {
    status = 0;
    if (!opened_) {
      fail(failure, CURLE_FAILED_INIT, "no request");
      return false;
    }
    reply_.start(replyLimit);
    // The header as given, and none asking the server to confirm before the body: the body is
    // small and a server that does not answer that question would cost a second's wait.
    curl_slist_free_all(headers_);
    headers_ = nullptr;
    if ((header && headerLength && !addHeader(std::string(header, headerLength))) ||
        !addHeader("Expect:")) {
      fail(failure, CURLE_OUT_OF_MEMORY, nullptr);
      return false;
    }
    detail_[0] = 0;

    curl_easy_reset(curl_);
    curl_easy_setopt(curl_, CURLOPT_URL, address_.c_str());
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, kCurlConnectTimeoutMs);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, kCurlTotalTimeoutMs);
    curl_easy_setopt(curl_, CURLOPT_USERAGENT, "SpelHttp");
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, detail_);
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
    if (verb_ == "POST") {
      curl_easy_setopt(curl_, CURLOPT_POST, 1L);
    } else {
      curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, verb_.c_str());
    }
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(bodyLength));
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body ? body : "");
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlClient::take);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);

    const CURLcode result = curl_easy_perform(curl_);
    // Stopping at the bound is the end of the reply as far as the game reads it, not a failure.
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && reply_.full())) {
      fail(failure, result, detail_);
      reply_.clear();
      return false;
    }
    long code = 0;
    if (curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK && code > 0 &&
        code < 1000)
      status = static_cast<int32_t>(code);
    return true;
  }

  bool readReply(char* buffer, uint32_t size, uint32_t& got, HttpFailure& failure) override {
    got = 0;
    if (!opened_) {
      fail(failure, CURLE_FAILED_INIT, "no request");
      return false;
    }
    got = reply_.read(buffer, size);
    return true;
  }

  void closeRequest() override {
    curl_slist_free_all(headers_);
    headers_ = nullptr;
    reply_.clear();
    opened_ = false;
  }

  // curl has no canonical form that WinInet's would match; the address goes as built, with every
  // typed value already percent-encoded.
  bool canonicalizeAddress(const char*, char*, uint32_t) override { return false; }

  void disconnect() override {
    closeRequest();
    if (curl_) curl_easy_cleanup(curl_);
    curl_ = nullptr;
  }

 private:
  bool addHeader(const std::string& line) {
    curl_slist* grown = curl_slist_append(headers_, line.c_str());
    if (!grown) return false;
    headers_ = grown;
    return true;
  }

  static size_t take(char* data, size_t size, size_t count, void* self) {
    CurlClient& client = *static_cast<CurlClient*>(self);
    const size_t n = size * count;
    // The rest is never read: keep what fits and end the transfer (any count other than n does).
    return client.reply_.append(data, n) ? n : 0;
  }

  CURL* curl_ = nullptr;
  std::string host_;
  uint16_t port_ = 0;
  std::string address_;
  std::string verb_;
  bool opened_ = false;
  curl_slist* headers_ = nullptr;
  ReplyBuffer reply_;
  char detail_[CURL_ERROR_SIZE] = {};
};

}  // namespace

template <>
std::unique_ptr<HttpClient> makePlatform<HttpClient>() {
  return std::make_unique<CurlClient>();
}

}  // namespace sys
