// The browser program's replays.
#include "front/web/watch_replay.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/replay_player.h"
#include "app/replay_report.h"
#include "app/replay_watch.h"
#include "front/web/web_display.h"

namespace {

// clang-format off
EM_JS(void, web_replay_ended, (const char* summary), {
  if (Module["onPlimoReplayEnded"]) Module["onPlimoReplayEnded"](JSON.parse(UTF8ToString(summary)));
});
// clang-format on

std::string summary;

}  // namespace

int watchReplayWeb(const char* path) {
  ReplayWatch watch;
  WebDisplay display(watch.window());
  if (!display.open()) return 2;
  const ReplayOutcome outcome = watch.playFile(path, display);
  display.present();
  web_replay_ended(replaySummaryJson(outcome).c_str());
  return outcome.verdict == ReplayVerdict::Played ? 0 : 1;
}

// A replay played unseen, as the runner's --replay plays it, for a page loaded without its game
// (?headless): the summary line, or {"error": reason}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plimo_replay_summary(const uint8_t* data,
                                                                 uint32_t size) {
  summary = replaySummaryJson(playReplay(data, size_t(size)));
  return summary.c_str();
}
