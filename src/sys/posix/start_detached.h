// Starting a helper program that outlives the call, for the back ends on POSIX systems.
#pragma once

namespace sys {

// Runs the program named by argv[0] (looked up on PATH) with the argument vector argv (ended by a
// null entry), without a shell, in a session of its own and with none of the caller's files but
// the standard three. Returns once it has started, without waiting for it to end and leaving no
// child behind. False when it could not be started.
bool startDetached(const char* const argv[]);

}  // namespace sys
