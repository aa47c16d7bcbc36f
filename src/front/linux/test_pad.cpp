// The tests' virtual pads.
#include "front/linux/test_pad.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "shell/shell_trace.h"

TestPad::~TestPad() {
  for (int pad = 0; pad < kPads; ++pad) detach(pad);
  if (fd >= 0) close(fd);
}

void TestPad::open() {
  const char* path = std::getenv("PLIMO_TEST_PAD");
  if (!path || !*path) return;
  // Not blocking: a FIFO with no writer yet, or a file read to its end, just has nothing now.
  fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) std::fprintf(stderr, "plimo: PLIMO_TEST_PAD: %s cannot be read\n", path);
  // Virtual joysticks belong to SDL's joystick subsystem.
  if (fd >= 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void TestPad::apply() {
  if (fd < 0) return;
  char chunk[512];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) pending.append(chunk, size_t(got));
  // SDL takes in one state of a pad per pass: a second change of the same button or axis waits
  // for the next pass, so a short press written all at once is still seen.
  bool changed[kPads][2][SDL_CONTROLLER_BUTTON_MAX] = {};
  for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
    if (!carryOut(pending.substr(0, end), changed)) return;
    pending.erase(0, end + 1);
  }
}

bool TestPad::carryOut(const std::string& line, bool (&changed)[kPads][2][SDL_CONTROLLER_BUTTON_MAX]) {
  char verb[16] = {}, name[32] = {};
  int pad = -1, value = 0;
  const int fields = std::sscanf(line.c_str(), "%15s %d %31s %d", verb, &pad, name, &value);
  if (fields < 2 || pad < 0 || pad >= kPads) return true;
  const std::string what = verb;
  SDL_Joystick* joystick = joysticks[pad];
  if ((what == "button" || what == "axis") && fields == 4) {
    const int kind = what == "button" ? 0 : 1;
    const int index = kind == 0 ? int(SDL_GameControllerGetButtonFromString(name))
                                : int(SDL_GameControllerGetAxisFromString(name));
    if (index < 0) return true;
    if (changed[pad][kind][index]) return false;
    changed[pad][kind][index] = true;
  }
  if (what == "attach" && !joystick) {
    // A game controller to SDL: its buttons and axes in SDL's own order, which SDL maps itself.
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const std::string padName = "Plimo test pad " + std::to_string(pad);
    desc.name = padName.c_str();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    const bool controller = index >= 0 && SDL_IsGameController(index);
    if (index >= 0) joysticks[pad] = SDL_JoystickOpen(index);
    shellTrace("{\"event\":\"test-pad\",\"pad\":" + std::to_string(pad) +
               ",\"attached\":" + (joysticks[pad] ? "true" : "false") +
               ",\"gameController\":" + (controller ? "true" : "false") + "}");
  } else if (what == "detach") {
    detach(pad);
  } else if (what == "button" && joystick) {
    SDL_JoystickSetVirtualButton(joystick, SDL_GameControllerGetButtonFromString(name),
                                 Uint8(value != 0));
  } else if (what == "axis" && joystick) {
    SDL_JoystickSetVirtualAxis(joystick, SDL_GameControllerGetAxisFromString(name),
                               Sint16(std::max(-32768, std::min(value, 32767))));
  }
  return true;
}

void TestPad::detach(int pad) {
  SDL_Joystick* joystick = joysticks[pad];
  if (!joystick) return;
  const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
  SDL_JoystickClose(joystick);
  joysticks[pad] = nullptr;
  // Detached by its device index now, which other pads coming and going may have moved.
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
      SDL_JoystickDetachVirtual(index);
      return;
    }
  }
}
