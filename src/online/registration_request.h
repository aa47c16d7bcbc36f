// The one record of a score registration and of the server's answer, kept for the whole run.
// A plain record: it is all zero before any constructor runs, so the guarded counter of the
// score offered for registration can keep its words in it from the start.
#pragma once

#include <cstdint>

constexpr int32_t kGameId = 25;
constexpr int kMaxUserName = 64;
constexpr int kMaxPassword = 16;
constexpr int kMaxMessage = 255;
constexpr int kMaxReservedText = 256;
// A replay larger than this is not sent; the score registers without it.
constexpr uint32_t kMaxSentReplay = 256 * 1024;

// Result codes of our own. 0 and 1 are "registered", 2 "not a member", 3 "wrong password" from
// the server; anything else a server or WinInet sends is passed on as it is.
constexpr int32_t kResultNoInternetLayer = -1;
// The server's answer was not one: an HTTP status other than 200, an empty reply, or one that
// does not start with a number that fits 32 bits. Never mistaken for "registered".
constexpr int32_t kResultNoAnswer = -3;

struct RegistrationRequest {
  char userName[kMaxUserName + 1];
  // Typed in the registration dialog; kept in memory for the run and never stored anywhere.
  char password[kMaxPassword + 1];
  int32_t sentScore;
  int32_t bestGameTime;
  int32_t totalPlayTime;
  bool sentTamperFlag;
  int32_t resultCode;
  char message[kMaxMessage + 1];
  int32_t versionNumber;
  int32_t gameId;
  int32_t reservedNumber;
  // The guarded counter pendingScore keeps its value in these two words.
  int32_t counterWords[2];
  char reservedTexts[3][kMaxReservedText + 1];
  // The replay of the game that made the score, lent by the shell for the sending like
  // sentScore (field fr); none when sentReplaySize is 0.
  const uint8_t* sentReplay;
  uint32_t sentReplaySize;
};

// The program's one request.
RegistrationRequest& registrationRequest();

// Makes sure the computer identity exists, then clears the whole record to zero.
void resetRegistrationRequest(RegistrationRequest& request);

// Copies at most max bytes of text into a field of max + 1 bytes, terminated.
void copyField(char* field, int max, const char* text);

// Records a failure: the code and the first kMaxMessage bytes of the text.
void recordFailure(RegistrationRequest& request, int32_t code, const char* text);
