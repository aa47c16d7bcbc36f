// The entry function of the Linux program: the Windows program's start-up, main loop and shutdown
// over an SDL window with the shell drawn in it.
#include <cstring>

#include "app/display_sdl.h"
#include "app/drawn_program.h"
#include "app/watch_replay_sdl.h"

namespace {

const char kTitle[] = "Plimo Adventures";

}  // namespace

int main(int argc, char** argv) {
  // The one switch: watching a recorded game. Otherwise the command line is ignored, as the
  // Windows program ignores it.
  if (argc == 3 && std::strcmp(argv[1], "--replay") == 0) return watchReplay(argv[2]);
  DrawnProgram program(kTitle);
  SdlDisplay display(program.window());
  if (!display.open(kTitle)) return 1;
  program.start(display);
  while (program.runPass()) {
  }
  return 0;
}
