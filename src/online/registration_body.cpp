// Building the registration body.
#include "online/registration_body.h"

#include "online/base64url.h"
#include "online/scramble_field.h"

// Turns a filled-in registration request into the form text that is posted. The sign step rewrites
// sentScore in place, so it has to run before the body is built: f4, fa and fb all take the score
// from there. A second run on the same value would turn the sign back, so each sending needs a
// freshly copied score. With the flag set, 1200 becomes -1200 and f4 carries that text.
void applyTamperSign(RegistrationRequest& request) {
  if (request.sentTamperFlag)
    request.sentScore = static_cast<int32_t>(0u - static_cast<uint32_t>(request.sentScore));
}

std::string registrationBody(const RegistrationRequest& request, const ProgramFacts& facts,
                             const std::string& computerIdText) {
  const std::string score = std::to_string(request.sentScore);
  // Added as unsigned, since a signed overflow would be undefined. A score of 2147483647 and a
  // program of 1000 bytes give -2147482649.
  const int32_t scorePlusSize =
      static_cast<int32_t>(static_cast<uint32_t>(request.sentScore) + facts.byteCount);
  std::string body;
  // Scrambled values hold only hexadecimal digits, so an & or = typed in a name cannot split the
  // form.
  body += "f1=" + scrambleField(request.userName);
  body += "&f2=" + std::to_string(request.gameId);
  body += "&f3=" + scrambleField(request.password);
  body += "&f4=" + scrambleField(score);
  body += "&f5=" + scrambleField(std::to_string(request.bestGameTime));
  body += "&f5b=" + scrambleField(std::to_string(request.totalPlayTime));
  body += "&f6=" + scrambleField(std::to_string(facts.clockRate));
  body += "&f7=" + scrambleField(facts.system);
  body += "&f8=" + scrambleField(std::to_string(facts.integrity));
  body += "&f9=" + scrambleField(std::to_string(facts.byteCount));
  // Score and name are joined before scrambling: 1200 and Ann go in as 1200Ann.
  body += "&fa=" + scrambleField(score + request.userName);
  body += "&fb=" + scrambleField(std::to_string(scorePlusSize));
  body += "&fc=" + scrambleField(computerIdText);
  body += "&fd=" + scrambleField(std::to_string(request.reservedNumber));
  body += "&fe=" + scrambleField(std::to_string(request.counterWords[0]));
  body += "&ff=" + scrambleField(std::to_string(request.counterWords[1]));
  body += "&fg=" + scrambleField(request.reservedTexts[0]);
  body += "&fh=" + scrambleField(request.reservedTexts[1]);
  body += "&fi=" + scrambleField(request.reservedTexts[2]);
  // A replay too large to send is left out; the score registers as before.
  if (request.sentReplay && request.sentReplaySize > 0 && request.sentReplaySize <= kMaxSentReplay)
    body += "&fr=" + base64Url(request.sentReplay, request.sentReplaySize);
  return body;
}
