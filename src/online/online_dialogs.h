// The registration dialog and the send-game dialog: modal, owned by the game window, every text
// from the catalogue. What they need of the shell is handed to them here.
#pragma once

#include <cstdint>
#include <vector>

class GameWindow;
class GuardedCounter;
class TextCatalogue;
struct RegistrationRequest;
struct SharedState;

struct OnlineDialogContext {
  const TextCatalogue* catalogue = nullptr;
  RegistrationRequest* request = nullptr;
  GuardedCounter* pendingScore = nullptr;         // the score offered for registration
  std::vector<uint8_t>* pendingReplay = nullptr;  // the replay of its game, sent along
  GuardedCounter* gameScore = nullptr;            // the game's score counter
  SharedState* shared = nullptr;                  // tamper flag and the run's play time
  uint32_t pendingPlayTime = 0;                   // play time of the game that made pendingScore
  uint32_t storedPlayTime = 0;                    // play time of earlier runs
  // Stores the login name after a successful registration ("lastLogin").
  void (*storeLogin)(const char* userName) = nullptr;
};

// The Windows program's dialogs, owned by the game window; both return when the dialog has ended.
// Their logic is online/registration_dialog.h and online/send_game_dialog.h.
void runRegistrationDialog(GameWindow& window, OnlineDialogContext& context);
void runSendGameDialog(GameWindow& window, OnlineDialogContext& context);
