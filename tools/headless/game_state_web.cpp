// The state of the game a page is playing, as the headless runner traces a frame: the scene, the
// counters and every sprite with its position, for tests that drive the page from outside.
#include <emscripten.h>

#include <string>

#include "app/drawn_program.h"
#include "trace.h"

// The trace line of the running game now (its frame number 0); "null" before it starts and after
// it ends.
extern "C" EMSCRIPTEN_KEEPALIVE const char* plimo_game_state() {
  static std::string line;
  DrawnProgram* program = DrawnProgram::current();
  line = program && program->game() ? traceLine(0, *program->game()) : "null";
  return line.c_str();
}
