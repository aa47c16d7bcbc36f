// The form body of a score registration: the fields f1 to fi in their fixed order, every value
// but the game's number scrambled, then fr, the replay of the game, in base64url. A server that
// does not know fr ignores it.
#pragma once

#include <cstdint>
#include <string>

#include "online/registration_request.h"

// What the program says about itself and the computer it runs on (f6 to f9).
struct ProgramFacts {
  int32_t clockRate = 0;
  std::string system;
  uint32_t integrity = 0;  // CRC-32 of the program file
  uint32_t byteCount = 0;  // the program file's length
};

// A score sent from a game whose counters were altered travels negated, so the server can keep
// it apart. Negation wraps in 32 bits.
void applyTamperSign(RegistrationRequest& request);

std::string registrationBody(const RegistrationRequest& request, const ProgramFacts& facts,
                             const std::string& computerIdText);
