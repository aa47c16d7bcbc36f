// Loading WinInet and opening a connection to the score server.
#include "online/internet_layer_win32.h"

#include <cstring>

#include "build_settings.h"
#include "sys/win32/proc_address.h"

namespace {

InternetLayer theLayer;

template <typename Function>
bool lookUp(InternetLayer& layer, Function& entry, const char* name, const char* failure) {
  entry = sys::procAddress<Function>(layer.library, name);
  if (entry) return true;
  layer.unavailable = true;
  layer.failureCode = kResultNoInternetLayer;
  layer.failureText = failure;
  return false;
}

bool load(InternetLayer& layer) {
  if (layer.library) return true;
  if (layer.unavailable) return false;
  HMODULE library = LoadLibraryA("WinINet");
  if (!library) {
    // Not final: the library may be installed before the next attempt.
    layer.failureCode = kResultNoInternetLayer;
    layer.failureText = "Kunde inte hitta WinInet.dll";
    return false;
  }
  layer.library = library;
  // In this order; the first one missing is the one reported.
  if (!lookUp(layer, layer.internetOpen, "InternetOpenA",
              "Kunde inte hitta funktionen InternetOpenA i WinInet.dll") ||
      !lookUp(layer, layer.internetConnect, "InternetConnectA",
              "Kunde inte hitta funktionen InternetConnectA i WinInet.dll") ||
      !lookUp(layer, layer.internetReadFile, "InternetReadFile",
              "Kunde inte hitta funktionen InternetReadFile i WinInet.dll") ||
      !lookUp(layer, layer.internetGetLastResponseInfo, "InternetGetLastResponseInfoA",
              "Kunde inte hitta funktionen InternetGetLastResponseInfoA i WinInet.dll") ||
      !lookUp(layer, layer.httpOpenRequest, "HttpOpenRequestA",
              "Kunde inte hitta funktionen HttpOpenRequestA i WinInet.dll") ||
      !lookUp(layer, layer.httpSendRequest, "HttpSendRequestA",
              "Kunde inte hitta funktionen HttpSendRequestA i WinInet.dll") ||
      !lookUp(layer, layer.internetCloseHandle, "InternetCloseHandle",
              "Kunde inte hitta funktionen InternetCloseHandle i WinInet.dll") ||
      !lookUp(layer, layer.internetCanonicalizeUrl, "InternetCanonicalizeUrlA",
              "Kunde inte hitta funktionen InternetCanonicalizeUrlA i WinInet.dll") ||
      // The reply's HTTP status tells a server's answer from an error page.
      !lookUp(layer, layer.httpQueryInfo, "HttpQueryInfoA",
              "Kunde inte hitta funktionen HttpQueryInfoA i WinInet.dll")) {
    // The library stays loaded but is never used again.
    return false;
  }
  return true;
}

}  // namespace

InternetLayer& internetLayer() {
  return theLayer;
}

int32_t recordLastResponse(RegistrationRequest& request) {
  // Taken first: asking for the last response may change it.
  const DWORD lastError = GetLastError();
  DWORD error = 0;
  static char text[8192];
  DWORD size = sizeof text;
  text[0] = 0;
  if (!theLayer.internetGetLastResponseInfo ||
      !theLayer.internetGetLastResponseInfo(&error, text, &size))
    text[0] = 0;
  text[sizeof text - 1] = 0;
  // A failure to connect leaves no response, and so no number: WinInet's own error stands in.
  // Whatever it is, a failure must not read as one of the server's answers (0 to 3).
  DWORD code = error ? error : lastError;
  int32_t result = code <= 3 ? kResultNoAnswer : static_cast<int32_t>(code);
  char message[128];
  std::strncpy(message, text, 127);
  message[127] = 0;
  recordFailure(request, result, message);
  return result;
}

int openInternet(RegistrationRequest& request) {
  InternetLayer& layer = theLayer;
  if (!load(layer)) {
    recordFailure(request, layer.failureCode, layer.failureText);
    return 0;
  }
  // Access type 0: the system's configured proxy settings.
  layer.internet = layer.internetOpen("SpelHttp", 0, nullptr, nullptr, 0);
  if (!layer.internet) {
    recordLastResponse(request);
    return 0;
  }
  layer.connection = layer.internetConnect(layer.internet, PLIMO_SCORE_HOST,
                                           static_cast<INTERNET_PORT>(PLIMO_HTTP_PORT), "", "",
                                           INTERNET_SERVICE_HTTP, 0, 0);
  if (!layer.connection) {
    recordLastResponse(request);
    closeInternet();
    return 0;
  }
  return 1;
}

void closeInternet() {
  InternetLayer& layer = theLayer;
  if (layer.connection) layer.internetCloseHandle(layer.connection);
  if (layer.internet) layer.internetCloseHandle(layer.internet);
  layer.connection = nullptr;
  layer.internet = nullptr;
}
