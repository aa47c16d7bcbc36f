// Watching a recorded game in the Linux program's window (`plimo --replay FILE`): the replay
// played at the game's own pace, every frame shown, the same game the server verifies.
#pragma once

// Plays the replay in a window of its own, then shows its last picture until the window is
// closed. Prints the replay's summary line on standard output. Exit code: 0 played, 1 refused
// (with the reason on standard error), 2 no display.
int watchReplay(const char* path);
