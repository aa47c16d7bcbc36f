// The entry function of the Linux program: the Windows program's start-up, main loop and shutdown
// over an SDL window with the shell drawn in it.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/drawn_program.h"
#include "app/replay_command.h"
#include "front/linux/sdl_display.h"
#include "front/linux/watch_replay.h"
#include "game/build_identity.h"

namespace {

const char kTitle[] = "Plimo Adventures";

// `plimo --version`: the version, and the identity a replay of this build carries.
int printVersion() {
  std::printf("plimo %s (build ", buildVersion());
  for (uint8_t byte : buildIdentity().bytes) std::printf("%02x", byte);
  std::printf(")\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Watching a recorded game (`--replay FILE`), or playing one without a window for the tests and
  // the server's tools (`--replay FILE --summary OUT`, the Windows program's switch), or the
  // version. Otherwise the command line is ignored, as the Windows program ignores it.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return printVersion();
  if (argc == 3 && std::strcmp(argv[1], "--replay") == 0) return watchReplay(argv[2]);
  if (const std::optional<int> code =
          runReplayCommand(std::vector<std::string>(argv + 1, argv + argc)))
    return *code;
  DrawnProgram program(kTitle);
  SdlDisplay display(program.window());
  if (!display.open(kTitle)) return 1;
  program.start(display);
  while (program.runPass()) {
  }
  return 0;
}
