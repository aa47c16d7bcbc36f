// The registration POST over WinInet.
#include "online/registration.h"

#include <cstring>
#include <string>

#include "online/computer_id.h"
#include "online/internet_layer_win32.h"
#include "online/program_facts.h"
#include "online/registration_body.h"
#include "online/registration_reply.h"

int postRegistration(RegistrationRequest& request) {
  InternetLayer& layer = internetLayer();
  applyTamperSign(request);
  HINTERNET handle = layer.httpOpenRequest(layer.connection, "POST", "/r0005.asp", nullptr, nullptr,
                                           nullptr, 0, 0);
  if (!handle) {
    recordLastResponse(request);
    return 0;
  }
  std::string body = registrationBody(request, gatherProgramFacts(), guidText(computerId()));
  static const char kHeader[] = "Content-Type: application/x-www-form-urlencoded";
  static_assert(sizeof kHeader - 1 == 47, "the header line is 47 bytes");
  // Once sent, nothing of a failed step is read any further: a later step would only record a
  // failure of its own over the one that matters.
  if (layer.httpSendRequest(handle, kHeader, sizeof kHeader - 1, &body[0],
                            static_cast<DWORD>(body.size())) != TRUE) {
    recordLastResponse(request);
  } else {
    DWORD status = 0;
    DWORD statusSize = sizeof status;
    if (!layer.httpQueryInfo(handle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                             &statusSize, nullptr))
      status = 0;
    // A reply may come in several pieces; the buffer bounds the whole of it.
    static char reply[kMaxReply + 1];
    DWORD total = 0;
    bool failed = false;
    while (total < kMaxReply) {
      DWORD got = 0;
      if (!layer.internetReadFile(handle, reply + total, static_cast<DWORD>(kMaxReply - total),
                                  &got)) {
        recordLastResponse(request);
        failed = true;
        break;
      }
      if (got == 0) break;
      total += got;
    }
    if (!failed) {
      reply[total] = 0;
      parseRegistrationReply(reply, total, static_cast<int32_t>(status), request);
    }
  }
  layer.internetCloseHandle(handle);
  return request.resultCode == 0 ? 1 : 0;
}

int registerScore(RegistrationRequest& request) {
  ensureComputerId();
  if (!openInternet(request)) return -1;
  postRegistration(request);
  closeInternet();
  return request.resultCode == 0 ? 0 : -2;
}
