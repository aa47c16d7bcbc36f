// The Linux program's HTTP seam over libcurl. A failure of curl is recorded as
// kCurlFailureBase + its CURLcode with curl's text, a range no server answer (0 to 3), no code of
// the program's own (negative) and no WinInet error number (12000s) shares: for example 20006
// the host could not be resolved, 20007 the server could not be reached, 20028 the time ran out,
// 20052 the server sent nothing, 20056 the connection broke while receiving.
#pragma once

#include <cstdint>

namespace sys {

constexpr int32_t kCurlFailureBase = 20000;

// The time allowed to reach the server, and for the whole exchange: a dead or stalling server
// ends the registration with a failure within these, however it behaves.
constexpr long kCurlConnectTimeoutMs = 10000;
constexpr long kCurlTotalTimeoutMs = 30000;

}  // namespace sys
