// The part of the application-wide state that the engine and the game read and write: the two
// sound switches of the menu, the tamper flag of the guarded counters and the play-time figures.
// The application owns the one instance and extends it with the shell's own flags.
#pragma once

#include <cstdint>

struct SharedState {
  bool musicOn = true;
  bool soundFxOn = true;
  bool tamperFlag = false;    // raised by a guarded counter altered from outside
  uint32_t gamePlayTime = 0;  // ms played in the current game
  uint32_t runPlayTime = 0;   // ms played since the program started
};

// Defined by the application with its other static objects.
SharedState& sharedState();
