// The headless runner's --keys inside the browser program: a key script played for a number of
// frames over the same session, clock and keys as plimo_headless, so a page can show that its
// module plays a game exactly as the native runner does (the same summary, the same trace line
// for every frame, the same picture, in the same PNG bytes). The page runs it instead of the game
// (the module started without its main).
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/services.h"
#include "game/game.h"
#include "headless_session.h"
#include "key_script_run.h"
#include "screen_png.h"
#include "scripted_keys.h"
#include "tool_files.h"
#include "trace.h"

namespace {

std::string result;
std::vector<uint8_t> picture;

}  // namespace

// Plays the script (the runner's key-script text) for frames frames from a new session and
// returns a JSON object: the runner's summary fields, "trace" (every frame's line), and the last
// frame's picture as a PNG at "picture" (its address in the module's memory) and "pictureBytes".
// An unreadable script gives {"error": ...}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plimo_run_keys(const char* scriptText,
                                                           uint32_t frames) {
  std::vector<KeyEvent> events;
  std::string error;
  if (!parseKeyScript(scriptText ? scriptText : "", events, error)) {
    result = "{\"error\":\"" + error + "\"}";
    return result.c_str();
  }
  HeadlessSession session{HeadlessSession::Options()};
  KeyScriptRun script(events);
  std::string trace = "[";
  picture.clear();
  for (uint32_t frame = 0; frame < frames; ++frame) {
    script.applyFor(frame, session.keys());
    session.step();
    if (frame > 0) trace += ",";
    trace += traceLine(frame, session.game());
  }
  trace += "]";
  const char* pngPath = "/tmp/plimo-key-run.png";
  if (frames > 0 && session.shownPalette() &&
      writeScreenPng(pngPath, services().screen, *session.shownPalette())) {
    std::string bytes;
    if (readTextFile(pngPath, bytes)) picture.assign(bytes.begin(), bytes.end());
  }
  Game& game = session.game();
  char summary[256];
  std::snprintf(summary, sizeof summary,
                "{\"frames\":%u,\"scene\":\"%s\",\"level\":%d,\"lives\":%d,\"score\":%d,"
                "\"levelsCleared\":%d,\"livesLost\":%d,\"picture\":%lu,\"pictureBytes\":%lu,",
                unsigned(frames), sceneName(game), int(game.level.get()), int(game.lives->get()),
                int(game.score->get()), int(session.levelsCleared()), int(session.livesLost()),
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(picture.data())),
                static_cast<unsigned long>(picture.size()));
  result = std::string(summary) + "\"trace\":" + trace + "}";
  return result.c_str();
}
