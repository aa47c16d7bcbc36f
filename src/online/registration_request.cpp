// The registration record.
#include "online/registration_request.h"

#include <cstring>

#include "online/computer_id.h"

namespace {
RegistrationRequest theRegistrationRequest;
}  // namespace

RegistrationRequest& registrationRequest() {
  return theRegistrationRequest;
}

void resetRegistrationRequest(RegistrationRequest& request) {
  ensureComputerId();
  std::memset(&request, 0, sizeof request);
}

void copyField(char* field, int max, const char* text) {
  int n = 0;
  if (text)
    while (n < max && text[n]) ++n;
  std::memcpy(field, text ? text : "", static_cast<size_t>(n));
  field[n] = 0;
}

void recordFailure(RegistrationRequest& request, int32_t code, const char* text) {
  request.resultCode = code;
  copyField(request.message, kMaxMessage, text);
}
