// SDL's game controllers as the drawn program's pads.
#include "front/linux/sdl_pads.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "shell/shell_trace.h"
#include "sys/clock.h"
#include "sys/drawn/event_keys.h"
#include "sys/linux/settings_file.h"

namespace {

// SDL's buttons in the standard layout; the triggers are axes in SDL and read below.
const struct {
  SDL_GameControllerButton sdl;
  PadButton pad;
} kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadSouth},
    {SDL_CONTROLLER_BUTTON_B, PadEast},
    {SDL_CONTROLLER_BUTTON_X, PadWest},
    {SDL_CONTROLLER_BUTTON_Y, PadNorth},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadRightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, PadBack},
    {SDL_CONTROLLER_BUTTON_START, PadStart},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadLeftStickButton},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadRightStickButton},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadRight},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadGuide},
};

// A trigger counts as pressed past half its travel.
constexpr Sint16 kTriggerPressed = 16384;

// SDL's axes run from -32768 to 32767, so dividing by 32767 makes full right exactly 1 but full
// left slightly less than -1; the max brings that back to -1.
float stick(SDL_GameController* controller, SDL_GameControllerAxis axis) {
  return std::max(float(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f, -1.0f);
}

// The routing's way out: it gets this function at construction and reports the pads' keys through
// it under their own source.
void heldByPads(uint32_t heldMask) {
  sys::reportHeldKeys(sys::KeySource::Pad, heldMask);
}

}  // namespace

SdlPads::SdlPads(DrawnWindow& window) : routing(window, heldByPads) {}

SdlPads::~SdlPads() {
  for (Slot& slot : slots)
    if (slot.controller) SDL_GameControllerClose(slot.controller);
}

void SdlPads::open() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "plimo: no game pads (%s): the keyboard plays\n", SDL_GetError());
    return;
  }
  // Set before the mappings are tried, so a missing or unreadable mapping file still leaves the
  // pads working; poll does nothing until this is true.
  opened = true;
  // The player's own mappings, before the first events open the pads they describe (a pad that
  // becomes a game controller by them is announced again anyway).
  const std::string folder = sys::configFolder();
  if (folder.empty()) return;
  const std::string path = folder + "/gamecontrollerdb.txt";
  // A file that is not there is the usual case and passes silently. SDL returns the number of
  // mappings added, so 0 is no error and only a negative result is reported.
  if (access(path.c_str(), F_OK) == 0 && SDL_GameControllerAddMappingsFromFile(path.c_str()) < 0)
    std::fprintf(stderr, "plimo: the pad mappings of %s cannot be read: %s\n", path.c_str(),
                 SDL_GetError());
}

void SdlPads::handle(const SDL_Event& event) {
  // `which` is a device index when a pad comes and an instance id when it goes.
  if (event.type == SDL_CONTROLLERDEVICEADDED) add(event.cdevice.which);
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) remove(event.cdevice.which);
}

void SdlPads::add(int deviceIndex) {
  // Device indexes shift as pads come and go; the instance id stays with the pad while it is
  // plugged in, so the slot keeps that.
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  Slot* free = nullptr;
  for (Slot& slot : slots) {
    if (slot.controller && slot.instance == instance) return;  // announced again
    // Only remembered here: the loop must still look through the later slots, or a pad announced
    // again could take a second slot when an earlier one is empty.
    if (!slot.controller && !free) free = &slot;
  }
  if (!free) return;  // more pads than the game reads
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  // The slot has not been touched yet, so a pad that fails to open leaves it empty for the next.
  if (!controller) return;
  free->controller = controller;
  free->instance = instance;
  const char* name = SDL_GameControllerName(controller);
  shellTrace("{\"event\":\"pad\",\"connected\":true,\"slot\":" +
             std::to_string(free - slots) + ",\"name\":" + jsonText(name ? name : "") + "}");
}

void SdlPads::remove(SDL_JoystickID instance) {
  for (Slot& slot : slots) {
    // A pad that found no free slot when it came matches nothing here, and its going is ignored.
    if (!slot.controller || slot.instance != instance) continue;
    SDL_GameControllerClose(slot.controller);
    // An emptied slot can be taken by the next pad, and the destructor does not close the
    // controller a second time.
    slot = Slot();
    shellTrace("{\"event\":\"pad\",\"connected\":false,\"slot\":" +
               std::to_string(&slot - slots) + "}");
  }
}

void SdlPads::poll() {
  if (!opened) return;
  for (int i = 0; i < kMaxPads; ++i) {
    PadState& state = states[i];
    SDL_GameController* controller = slots[i].controller;
    // Starting blank on each pass lets go of the buttons of a pad that was pulled out and marks it
    // as not connected.
    state = PadState();
    if (!controller) continue;
    state.connected = true;
    for (const auto& button : kButtons)
      state.set(button.pad, SDL_GameControllerGetButton(controller, button.sdl) != 0);
    // A trigger axis runs from 0 to 32767: 16383 is still up, 16384 is pressed.
    state.set(PadLeftTrigger, SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >=
                                  kTriggerPressed);
    state.set(PadRightTrigger,
              SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >=
                  kTriggerPressed);
    state.leftX = stick(controller, SDL_CONTROLLER_AXIS_LEFTX);
    state.leftY = stick(controller, SDL_CONTROLLER_AXIS_LEFTY);
    state.rightX = stick(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    state.rightY = stick(controller, SDL_CONTROLLER_AXIS_RIGHTY);
  }
  // Called even with no pad open, so the routing sees a pulled pad as a blank state instead of
  // hearing nothing more.
  routing.poll(states, sys::use<sys::Clock>().now());
}
