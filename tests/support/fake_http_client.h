// An HTTP back end for tests of the portable online code: it answers from a script, can fail any
// step, and records every call and what was sent. Installed for its lifetime as the maker of the
// HTTP seam.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sys/http_client.h"

struct FakeHttpScript {
  enum class Step { None, Connect, OpenRequest, Send, Read };

  // What the server answers.
  int32_t status = 200;
  std::string reply;
  // readReply hands out at most this many bytes a call.
  uint32_t piece = 4096;
  // readReply claims this many bytes more than it was given room for (a lying library).
  uint32_t overclaim = 0;
  // The step that fails, with the library's code and text.
  Step failAt = Step::None;
  int32_t failCode = 0;
  std::string failText;
  // The canonical form the library gives (prefix + address), none when empty.
  std::string canonicalPrefix;

  // What happened.
  std::vector<std::string> calls;
  std::string host;
  uint32_t port = 0;
  std::string verb, path, header, body;
  uint32_t replyLimit = 0;
  size_t replyHandedOut = 0;
  bool connected = false;
};

class FakeHttpClient : public sys::HttpClient {
 public:
  explicit FakeHttpClient(FakeHttpScript& script) : s_(script) {}

  bool connect(const char* host, uint16_t port, sys::HttpFailure& failure) override {
    s_.calls.push_back("connect");
    s_.host = host;
    s_.port = port;
    if (fails(FakeHttpScript::Step::Connect, failure)) return false;
    s_.connected = true;
    return true;
  }
  bool openRequest(const char* verb, const char* path, sys::HttpFailure& failure) override {
    s_.calls.push_back("openRequest");
    s_.verb = verb;
    s_.path = path;
    return !fails(FakeHttpScript::Step::OpenRequest, failure);
  }
  bool sendRequest(const char* header, uint32_t headerLength, const char* body, uint32_t bodyLength,
                   uint32_t replyLimit, int32_t& status, sys::HttpFailure& failure) override {
    s_.calls.push_back("sendRequest");
    s_.header.assign(header, headerLength);
    s_.body.assign(body, bodyLength);
    s_.replyLimit = replyLimit;
    status = 0;
    if (fails(FakeHttpScript::Step::Send, failure)) return false;
    status = s_.status;
    return true;
  }
  bool readReply(char* buffer, uint32_t size, uint32_t& got, sys::HttpFailure& failure) override {
    s_.calls.push_back("readReply");
    got = 0;
    // The read fails once some of the reply has come.
    if (s_.failAt == FakeHttpScript::Step::Read && s_.replyHandedOut > 0)
      return !fails(FakeHttpScript::Step::Read, failure);
    const size_t left = s_.reply.size() - s_.replyHandedOut;
    const size_t n = std::min<size_t>({left, size, s_.piece});
    std::memcpy(buffer, s_.reply.data() + s_.replyHandedOut, n);
    s_.replyHandedOut += n;
    got = static_cast<uint32_t>(n);
    if (n) got += s_.overclaim;
    return true;
  }
  void closeRequest() override { s_.calls.push_back("closeRequest"); }
  bool canonicalizeAddress(const char* address, char* out, uint32_t size) override {
    s_.calls.push_back("canonicalizeAddress");
    if (!s_.connected || s_.canonicalPrefix.empty()) return false;
    const std::string canonical = s_.canonicalPrefix + address;
    if (canonical.size() + 1 > size) return false;
    std::memcpy(out, canonical.c_str(), canonical.size() + 1);
    return true;
  }
  void disconnect() override {
    s_.calls.push_back("disconnect");
    s_.connected = false;
  }

 private:
  bool fails(FakeHttpScript::Step step, sys::HttpFailure& failure) {
    if (s_.failAt != step) return false;
    failure.code = s_.failCode;
    std::snprintf(failure.text, sizeof failure.text, "%s", s_.failText.c_str());
    return true;
  }

  FakeHttpScript& s_;
};

// Installs a fake over a script for its lifetime: every client the core makes reads that script.
class FakeHttp {
 public:
  FakeHttp() {
    current() = &script;
    sys::installMaker<sys::HttpClient>([]() -> std::unique_ptr<sys::HttpClient> {
      return std::make_unique<FakeHttpClient>(*current());
    });
  }
  ~FakeHttp() {
    sys::installMaker<sys::HttpClient>(nullptr);
    current() = nullptr;
  }
  FakeHttp(const FakeHttp&) = delete;
  FakeHttp& operator=(const FakeHttp&) = delete;

  FakeHttpScript script;

 private:
  static FakeHttpScript*& current() {
    static FakeHttpScript* script = nullptr;
    return script;
  }
};
