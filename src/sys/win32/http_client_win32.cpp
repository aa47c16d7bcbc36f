// The HTTP seam over WinInet, loaded by name the first time an online action needs it, so the
// game starts and plays where it is missing. Every entry is looked up once; a missing one leaves
// the library unavailable for the rest of the run, and every later connect fails the same way.
#include <windows.h>

#include <wininet.h>

#include <cstring>

#include "sys/http_client.h"
#include "sys/win32/proc_address.h"

namespace sys {
namespace {

using InternetOpenAFunction = HINTERNET(WINAPI*)(LPCSTR, DWORD, LPCSTR, LPCSTR, DWORD);
using InternetConnectAFunction = HINTERNET(WINAPI*)(HINTERNET, LPCSTR, INTERNET_PORT, LPCSTR,
                                                    LPCSTR, DWORD, DWORD, DWORD_PTR);
using InternetReadFileFunction = BOOL(WINAPI*)(HINTERNET, LPVOID, DWORD, LPDWORD);
using InternetGetLastResponseInfoAFunction = BOOL(WINAPI*)(LPDWORD, LPSTR, LPDWORD);
using HttpOpenRequestAFunction = HINTERNET(WINAPI*)(HINTERNET, LPCSTR, LPCSTR, LPCSTR, LPCSTR,
                                                    LPCSTR*, DWORD, DWORD_PTR);
using HttpSendRequestAFunction = BOOL(WINAPI*)(HINTERNET, LPCSTR, DWORD, LPVOID, DWORD);
using InternetCloseHandleFunction = BOOL(WINAPI*)(HINTERNET);
using InternetCanonicalizeUrlAFunction = BOOL(WINAPI*)(LPCSTR, LPSTR, LPDWORD, DWORD);
using HttpQueryInfoAFunction = BOOL(WINAPI*)(HINTERNET, DWORD, LPVOID, LPDWORD, LPDWORD);

// The library and its entries, shared by every client of the process.
struct WinInet {
  HMODULE library = nullptr;
  bool unavailable = false;
  // The code and text recorded when the library became unavailable, repeated by every later
  // connect.
  int32_t failureCode = 0;
  const char* failureText = nullptr;

  InternetOpenAFunction internetOpen = nullptr;
  InternetConnectAFunction internetConnect = nullptr;
  InternetReadFileFunction internetReadFile = nullptr;
  InternetGetLastResponseInfoAFunction internetGetLastResponseInfo = nullptr;
  HttpOpenRequestAFunction httpOpenRequest = nullptr;
  HttpSendRequestAFunction httpSendRequest = nullptr;
  InternetCloseHandleFunction internetCloseHandle = nullptr;
  InternetCanonicalizeUrlAFunction internetCanonicalizeUrl = nullptr;
  HttpQueryInfoAFunction httpQueryInfo = nullptr;
};

WinInet theLibrary;

template <typename Function>
bool lookUp(WinInet& library, Function& entry, const char* name, const char* failure) {
  entry = procAddress<Function>(library.library, name);
  if (entry) return true;
  library.unavailable = true;
  library.failureCode = HttpFailure::kNoLibrary;
  library.failureText = failure;
  return false;
}

bool load(WinInet& library) {
  if (library.library) return !library.unavailable;
  if (library.unavailable) return false;
  HMODULE module = LoadLibraryA("WinINet");
  if (!module) {
    // Not final: the library may be installed before the next attempt.
    library.failureCode = HttpFailure::kNoLibrary;
    library.failureText = "Kunde inte hitta WinInet.dll";
    return false;
  }
  library.library = module;
  // In this order; the first one missing is the one reported.
  if (!lookUp(library, library.internetOpen, "InternetOpenA",
              "Kunde inte hitta funktionen InternetOpenA i WinInet.dll") ||
      !lookUp(library, library.internetConnect, "InternetConnectA",
              "Kunde inte hitta funktionen InternetConnectA i WinInet.dll") ||
      !lookUp(library, library.internetReadFile, "InternetReadFile",
              "Kunde inte hitta funktionen InternetReadFile i WinInet.dll") ||
      !lookUp(library, library.internetGetLastResponseInfo, "InternetGetLastResponseInfoA",
              "Kunde inte hitta funktionen InternetGetLastResponseInfoA i WinInet.dll") ||
      !lookUp(library, library.httpOpenRequest, "HttpOpenRequestA",
              "Kunde inte hitta funktionen HttpOpenRequestA i WinInet.dll") ||
      !lookUp(library, library.httpSendRequest, "HttpSendRequestA",
              "Kunde inte hitta funktionen HttpSendRequestA i WinInet.dll") ||
      !lookUp(library, library.internetCloseHandle, "InternetCloseHandle",
              "Kunde inte hitta funktionen InternetCloseHandle i WinInet.dll") ||
      !lookUp(library, library.internetCanonicalizeUrl, "InternetCanonicalizeUrlA",
              "Kunde inte hitta funktionen InternetCanonicalizeUrlA i WinInet.dll") ||
      // The reply's HTTP status tells a server's answer from an error page.
      !lookUp(library, library.httpQueryInfo, "HttpQueryInfoA",
              "Kunde inte hitta funktionen HttpQueryInfoA i WinInet.dll")) {
    // The library stays loaded but is never used again.
    return false;
  }
  return true;
}

// WinInet's last response: its error number and the first 127 bytes of its text.
void lastResponse(HttpFailure& failure) {
  // Taken first: asking for the last response may change it.
  const DWORD lastError = GetLastError();
  DWORD error = 0;
  static char text[8192];
  DWORD size = sizeof text;
  text[0] = 0;
  if (!theLibrary.internetGetLastResponseInfo ||
      !theLibrary.internetGetLastResponseInfo(&error, text, &size))
    text[0] = 0;
  text[sizeof text - 1] = 0;
  // A failure to connect leaves no response, and so no number: WinInet's own error stands in.
  failure.code = static_cast<int32_t>(error ? error : lastError);
  std::strncpy(failure.text, text, 127);
  failure.text[127] = 0;
}

class WinInetClient : public HttpClient {
 public:
  ~WinInetClient() override { disconnect(); }

  bool connect(const char* host, uint16_t port, HttpFailure& failure) override {
    disconnect();
    WinInet& library = theLibrary;
    if (!load(library)) {
      failure.code = library.failureCode;
      std::strncpy(failure.text, library.failureText, sizeof failure.text - 1);
      failure.text[sizeof failure.text - 1] = 0;
      return false;
    }
    // Access type 0: the system's configured proxy settings.
    internet_ = library.internetOpen("SpelHttp", 0, nullptr, nullptr, 0);
    if (!internet_) {
      lastResponse(failure);
      return false;
    }
    connection_ = library.internetConnect(internet_, host, static_cast<INTERNET_PORT>(port), "", "",
                                          INTERNET_SERVICE_HTTP, 0, 0);
    if (!connection_) {
      lastResponse(failure);
      disconnect();
      return false;
    }
    return true;
  }

  bool openRequest(const char* verb, const char* path, HttpFailure& failure) override {
    closeRequest();
    // WinInet's default HTTP version, no referrer, no accept types, no flags, context 0.
    if (connection_)
      request_ =
          theLibrary.httpOpenRequest(connection_, verb, path, nullptr, nullptr, nullptr, 0, 0);
    if (!request_) {
      lastResponse(failure);
      return false;
    }
    return true;
  }

  bool sendRequest(const char* header, uint32_t headerLength, const char* body, uint32_t bodyLength,
                   uint32_t, int32_t& status, HttpFailure& failure) override {
    status = 0;
    // WinInet takes the body as writable memory but does not write to it.
    if (!request_ || theLibrary.httpSendRequest(request_, header, headerLength,
                                                const_cast<char*>(body), bodyLength) != TRUE) {
      lastResponse(failure);
      return false;
    }
    DWORD code = 0;
    DWORD codeSize = sizeof code;
    if (theLibrary.httpQueryInfo(request_, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code,
                                 &codeSize, nullptr))
      status = static_cast<int32_t>(code);
    return true;
  }

  bool readReply(char* buffer, uint32_t size, uint32_t& got, HttpFailure& failure) override {
    DWORD read = 0;
    got = 0;
    if (!request_ || !theLibrary.internetReadFile(request_, buffer, size, &read)) {
      lastResponse(failure);
      return false;
    }
    got = read;
    return true;
  }

  void closeRequest() override {
    if (request_) theLibrary.internetCloseHandle(request_);
    request_ = nullptr;
  }

  bool canonicalizeAddress(const char* address, char* out, uint32_t size) override {
    if (!connection_ || size < 2) return false;
    // One byte is kept back for the terminator.
    DWORD length = size - 1;
    if (!theLibrary.internetCanonicalizeUrl(address, out, &length, 0)) return false;
    out[size - 1] = 0;
    return true;
  }

  void disconnect() override {
    closeRequest();
    if (connection_) theLibrary.internetCloseHandle(connection_);
    if (internet_) theLibrary.internetCloseHandle(internet_);
    connection_ = nullptr;
    internet_ = nullptr;
  }

 private:
  HINTERNET internet_ = nullptr;
  HINTERNET connection_ = nullptr;
  HINTERNET request_ = nullptr;
};

}  // namespace

template <>
std::unique_ptr<HttpClient> makePlatform<HttpClient>() {
  return std::make_unique<WinInetClient>();
}

}  // namespace sys
