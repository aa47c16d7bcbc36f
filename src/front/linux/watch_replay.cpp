// The Linux program's replay window.
#include "front/linux/watch_replay.h"

#include <SDL.h>

#include <cstdio>

#include "app/replay_report.h"
#include "app/replay_watch.h"
#include "front/linux/sdl_display.h"

// Opens a window, plays the file into it through ReplayWatch, then keeps handling events and
// presenting until the window asks to quit.
int watchReplay(const char* path) {
  ReplayWatch watch;
  SdlDisplay display(watch.window());
  if (!display.open("Plimo Adventures")) return 2;
  const ReplayOutcome outcome = watch.playFile(path, display);
  if (outcome.verdict != ReplayVerdict::Played) {
    std::fprintf(stderr, "plimo: %s: %s\n", path, refusalReason(outcome.verdict));
    return 1;
  }
  std::printf("%s\n", replaySummaryJson(outcome).c_str());
  // Flushed before the wait, so a reader on a pipe has the summary while the window is still open.
  std::fflush(stdout);
  // The last picture stays until the window is closed.
  while (!watch.window().quitRequested()) {
    display.pumpEvents();
    display.present();
    SDL_Delay(40);
  }
  return 0;
}
