// The browser program's HTTP seam over fetch(). A failure is recorded as kFetchFailureBase + its
// kind, a range no server answer (0 to 3), no code of the program's own (negative), no WinInet
// error number (12000s) and no libcurl one (20000s) shares.
#pragma once

#include <cstdint>

namespace sys {

constexpr int32_t kFetchFailureBase = 21000;
// The kinds: the server could not be reached (21001), it did not answer in time (21002), the
// reply broke off (21003), a request without a connection (21004), a path that is not one of
// the page's server (21005).
constexpr int32_t kFetchUnreachable = 1;
constexpr int32_t kFetchTimedOut = 2;
constexpr int32_t kFetchBrokeOff = 3;
constexpr int32_t kFetchNotConnected = 4;
constexpr int32_t kFetchBadAddress = 5;

// The time allowed for the whole exchange, as the Linux program allows libcurl.
constexpr int kFetchTimeoutMs = 30000;

}  // namespace sys
