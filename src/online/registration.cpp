// The registration POST over the HTTP seam: the same steps, bounds and failure records in every
// program, whichever library carries the bytes.
#include "online/registration.h"

#include <string>
#include <vector>

#include "build_settings.h"
#include "online/computer_id.h"
#include "online/program_facts.h"
#include "online/registration_body.h"
#include "online/registration_reply.h"

namespace {

// A failed step's code and text go into the request as the library gave them; only a code that
// would read as one of the server's answers (0 to 3) is replaced, so a failure is never taken
// for a registration.
void recordStepFailure(RegistrationRequest& request, const sys::HttpFailure& failure) {
  const bool looksLikeAnAnswer = failure.code >= 0 && failure.code <= 3;
  recordFailure(request, looksLikeAnAnswer ? kResultNoAnswer : failure.code, failure.text);
}

}  // namespace

int postRegistration(sys::HttpClient& http, RegistrationRequest& request) {
  applyTamperSign(request);
  sys::HttpFailure failure;
  if (!http.openRequest("POST", "/r0005.asp", failure)) {
    recordStepFailure(request, failure);
    return 0;
  }
  const std::string body = registrationBody(request, gatherProgramFacts(), guidText(computerId()));
  static const char kHeader[] = "Content-Type: application/x-www-form-urlencoded";
  static_assert(sizeof kHeader - 1 == 47, "the header line is 47 bytes");
  int32_t status = 0;
  // Once a step has failed nothing more is asked of the request: a later step would only record a
  // failure of its own over the one that matters.
  if (!http.sendRequest(kHeader, sizeof kHeader - 1, body.data(),
                        static_cast<uint32_t>(body.size()), kMaxReply, status, failure)) {
    recordStepFailure(request, failure);
  } else {
    // A reply may come in several pieces; the buffer bounds the whole of it.
    std::vector<char> reply(kMaxReply + 1);
    uint32_t total = 0;
    bool failed = false;
    while (total < kMaxReply) {
      uint32_t got = 0;
      if (!http.readReply(reply.data() + total, static_cast<uint32_t>(kMaxReply - total), got,
                          failure)) {
        recordStepFailure(request, failure);
        failed = true;
        break;
      }
      // A library that claims more than it was given room for is not believed past the bound.
      if (got == 0 || got > kMaxReply - total) break;
      total += got;
    }
    if (!failed) {
      reply[total] = 0;
      parseRegistrationReply(reply.data(), total, status, request);
    }
  }
  http.closeRequest();
  return request.resultCode == 0 ? 1 : 0;
}

int registerScore(RegistrationRequest& request) {
  ensureComputerId();
  auto http = sys::make<sys::HttpClient>();
  sys::HttpFailure failure;
  if (!http->connect(PLIMO_SCORE_HOST, PLIMO_HTTP_PORT, failure)) {
    recordStepFailure(request, failure);
    return -1;
  }
  postRegistration(*http, request);
  http->disconnect();
  return request.resultCode == 0 ? 0 : -2;
}
