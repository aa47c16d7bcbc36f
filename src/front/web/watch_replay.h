// The browser program's replays: a recorded game watched in the page (the page fetches it from
// the server and hands it over as a file, /play/?replay=<id>), or played unseen for its summary.
#pragma once

// Shows the replay file in the page's canvas in its own time and tells the page how it ended
// (Module.onPlimoReplayEnded with the summary line). 0 when it was played, 1 when it was refused,
// 2 when the page has no canvas.
int watchReplayWeb(const char* path);
