// Parsing the registration reply.
#include "online/registration_reply.h"

#include <cstring>

namespace {

// Trims the reply at both ends, copies its start into message, then reads the result code from the
// first line and the version from the second. The message is filled before the status is checked,
// so a refused answer leaves its text there too. All reading is bounded by the end pointer and
// needs no terminator.
bool isStripped(char c) {
  return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

// The integer at the start of [at, end): leading blanks, an optional sign, then decimal digits.
// False when there are no digits or the value does not fit 32 bits.
bool leadingNumber(const char* at, const char* end, int32_t& value) {
  while (at < end && (*at == ' ' || *at == '\t')) ++at;
  bool negative = false;
  if (at < end && (*at == '-' || *at == '+')) negative = *at++ == '-';
  if (at == end || *at < '0' || *at > '9') return false;
  // A negative number may be one larger in size: -2147483648 is accepted, 2147483648 refused.
  // Checking after each digit also keeps the 64-bit sum from overflowing.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t n = 0;
  for (; at < end && *at >= '0' && *at <= '9'; ++at) {
    n = n * 10 + (*at - '0');
    if (n > limit) return false;
  }
  value = static_cast<int32_t>(negative ? -n : n);
  return true;
}

}  // namespace

void parseRegistrationReply(const char* bytes, size_t count, int32_t httpStatus,
                            RegistrationRequest& request) {
  if (!bytes) count = 0;
  if (count > kMaxReply) count = kMaxReply;
  const char* begin = bytes;
  const char* end = bytes + count;
  while (begin < end && isStripped(*begin)) ++begin;
  while (end > begin && isStripped(end[-1])) --end;

  size_t kept = static_cast<size_t>(end - begin);
  if (kept > static_cast<size_t>(kMaxMessage)) kept = kMaxMessage;
  if (kept) std::memcpy(request.message, begin, kept);
  request.message[kept] = 0;

  int32_t code = 0;
  if (httpStatus != 200 || !leadingNumber(begin, end, code)) {
    request.resultCode = kResultNoAnswer;
    request.versionNumber = 0;
    return;
  }
  request.resultCode = code;
  const char* lineFeed = static_cast<const char*>(std::memchr(begin, '\n', end - begin));
  int32_t version = 0;
  // Leading line feeds are not skipped here, so the version must stand on the very next line: a
  // blank line between gives 0.
  if (!lineFeed || !leadingNumber(lineFeed + 1, end, version)) version = 0;
  request.versionNumber = version;
}
