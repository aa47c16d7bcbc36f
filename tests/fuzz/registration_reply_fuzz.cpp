// Fuzz target: any bytes a server or proxy may answer a registration with, under any HTTP status,
// must be read without touching memory outside them, leave a terminated message within its
// limit, and count as an answer only under status 200.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "online/registration_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the status, the rest is the reply, copied so the sanitizer sees its end.
  const int32_t status = data[0] < 200 ? 200 : data[0] < 230 ? 404 : 500;
  std::vector<char> reply(data + 1, data + size);
  RegistrationRequest request;
  std::memset(&request, 0x7F, sizeof request);
  parseRegistrationReply(reply.data(), reply.size(), status, request);
  if (std::memchr(request.message, 0, sizeof request.message) == nullptr) std::abort();
  if (status != 200 && (request.resultCode != kResultNoAnswer || request.versionNumber != 0))
    std::abort();
  return 0;
}
