// Application-wide state shared by the shell, the game and the dialogs: what the engine and the
// game share, and the shell's own requests and figures.
#pragma once

#include <cstdint>

#include "engine/shared_state.h"

// A user name (an e-mail address) of at most 64 characters and its terminator.
constexpr int kLoginNameSize = 65;

struct AppState : SharedState {
  bool infoRequested = false;
  const char* infoTitle = nullptr;  // texts of the catalogue, or none
  const char* infoBody = nullptr;
  bool registerQueryRequested = false;
  bool registrationRequested = false;
  uint32_t pendingPlayTime = 0;  // gamePlayTime when pendingScore was taken
  uint32_t storedPlayTime = 0;   // the settings value "time" as read at start
  // The user name a registration starts with: "lastLogin" as read at start, at most 64
  // characters; empty when there was none.
  char lastLogin[kLoginNameSize] = {};
};

AppState& appState();
