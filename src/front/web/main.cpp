// The entry function of the browser program: the Windows program's start-up, main loop and
// shutdown over the page's canvas with the shell drawn in it. The loop blocks as in the other
// programs; the program is built with Asyncify, so each wait of the frame clock (and of a
// dialog's loop, and of a registration under way) hands the page back to the browser.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "app/drawn_program.h"
#include "app/program_steps.h"
#include "front/web/text_input.h"
#include "front/web/touch_keys.h"
#include "front/web/watch_replay.h"
#include "front/web/web_display.h"
#include "sys/clock.h"
#include "sys/web/paced_resources.h"
#include "sys/web/web_clock.h"

namespace {

const char kTitle[] = "Plimo Adventures";

// The JavaScript below is laid out by hand.
// clang-format off
// The work of one pass of the main loop, its waits left out, for the page's figures: the last
// few thousand, in milliseconds, at Module.plimoFrameTimes.
EM_JS(void, web_note_pass, (double ms), {
  var times = Module["plimoFrameTimes"] || (Module["plimoFrameTimes"] = []);
  if (times.length >= 4096) times.splice(0, 1024);
  times.push(ms);
});

EM_JS(void, web_program_ended, (int code), {
  if (Module["onPlimoEnded"]) Module["onPlimoEnded"](code);
});
// clang-format on

// A page can be closed or reloaded at any moment, with no end of the main loop: "time" is
// written whenever the page is hidden or left, as the other programs write it when they end.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (event->hidden && DrawnProgram::current()) savePlayTime();
  return false;
}

const char* onBeforeUnload(int, const void*, void*) {
  if (DrawnProgram::current()) savePlayTime();
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // The module's own start (compiled, instantiated, its runtime set up) and the program's reach
  // the browser as tasks of their own; and the program's start-up, which decodes every picture
  // and sound in one go, in short ones, as its resources are looked up.
  sys::use<sys::Clock>().sleep(0);
  sys::install<sys::Resources>(&sys::pacedResources());
  // A recorded game to watch (/play/?replay=<id>): the page hands it over as a file.
  if (argc == 3 && std::strcmp(argv[1], "--replay") == 0) {
    const int code = watchReplayWeb(argv[2]);
    web_program_ended(code);
    return code;
  }
  int code = 0;
  {
    DrawnProgram program(kTitle);
    WebDisplay display(program.window());
    if (!display.open()) {
      code = 1;
    } else {
      // The page's touch controls and its text input for the phone's keyboard.
      TouchKeys touch(display);
      attachTextInput(&display);
      program.start(display);
      emscripten_set_visibilitychange_callback(nullptr, false, onVisibilityChange);
      emscripten_set_beforeunload_callback(nullptr, onBeforeUnload);
      for (;;) {
        const double start = emscripten_get_now();
        const double waitedBefore = sys::webMsWaited();
        if (!program.runPass()) break;
        web_note_pass(emscripten_get_now() - start - (sys::webMsWaited() - waitedBefore));
      }
      attachTextInput(nullptr);
    }
  }
  web_program_ended(code);
  return code;
}
