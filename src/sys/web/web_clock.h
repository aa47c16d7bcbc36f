// What the browser program's front end knows of the clock's waits: the main thread gives the
// browser its turn only while it waits.
#pragma once

namespace sys {

// Milliseconds since the last wait ended (or the program started).
double webMsSinceWait();
// Milliseconds spent waiting in all, for measuring the work of a pass without its waits.
double webMsWaited();

}  // namespace sys
