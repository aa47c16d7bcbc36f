// The registration record.
#include "online/registration_request.h"

#include <cstring>
#include <type_traits>

#include "online/computer_id.h"

namespace {
// The pending score keeps its words in this record from start-up to exit, whatever the order in
// which the program's other static objects are destroyed: so it must have nothing to destroy.
static_assert(std::is_trivially_destructible_v<RegistrationRequest>);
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
