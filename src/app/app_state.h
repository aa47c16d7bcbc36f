// Application-wide state shared by the shell, the game and the dialogs.
#pragma once

#include <cstdint>

struct AppState {
  bool musicOn = true;
  bool soundFxOn = true;
  bool infoRequested = false;
  const char* infoTitle = nullptr;  // texts of the catalogue, or none
  const char* infoBody = nullptr;
  bool registerQueryRequested = false;
  bool registrationRequested = false;
  uint32_t pendingPlayTime = 0;  // gamePlayTime when pendingScore was taken
  uint32_t gamePlayTime = 0;     // ms played in the current game
  uint32_t runPlayTime = 0;      // ms played since the program started
  uint32_t storedPlayTime = 0;   // the settings value "time" as read at start
  bool tamperFlag = false;       // raised by a guarded counter altered from outside
};

AppState& appState();
