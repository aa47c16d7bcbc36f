// What the registration and the send-game dialogs need of the shell, handed to their logic
// (online/registration_dialog.h, online/send_game_dialog.h); each program shows them its own way,
// modal over its window, every text from the catalogue.
#pragma once

#include <cstdint>
#include <vector>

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
