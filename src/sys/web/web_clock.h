// What the browser program's front end knows of the clock's waits: the main thread gives the
// browser its turn only while it waits.
#pragma once

namespace sys {

// Milliseconds since the last wait ended (or the program started).
double webMsSinceWait();
// Milliseconds spent waiting in all, for measuring the work of a pass without its waits.
double webMsWaited();
// Waits a moment when the program has kept the main thread for longer than one task of a page
// should: the browser takes input and draws only between tasks, and a phone runs the same work
// several times slower. Called where the program does a lot without waiting (its start-up, a pass
// of a game that is late, between a frame and its picture).
void webYieldWhenBusy();

}  // namespace sys
