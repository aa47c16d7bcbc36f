// The entry function of the Linux program: the Windows program's start-up, main loop and shutdown
// over an SDL window with the shell drawn in it.
#include "app/display_sdl.h"
#include "app/drawn_program.h"

namespace {

const char kTitle[] = "Plimo Adventures";

}  // namespace

int main() {
  DrawnProgram program(kTitle);
  SdlDisplay display(program.window());
  if (!display.open(kTitle)) return 1;
  program.start(display);
  while (program.runPass()) {
  }
  return 0;
}
