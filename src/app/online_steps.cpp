// The registration request as the shell sets it up at start, the same in every program.
#include "app/online_steps.h"

#include "app/app_state.h"
#include "app/pending_score.h"
#include "online/registration_request.h"
#include "online/web_addresses.h"

void setUpRegistrationRequest() {
  RegistrationRequest& request = registrationRequest();
  resetRegistrationRequest(request);
  pendingScore().attachStorage(&request.counterWords[0], &request.counterWords[1]);
  request.gameId = kGameId;
  request.versionNumber = 1;
  request.userName[0] = 0;
  request.password[0] = 0;
  request.sentScore = 0;
  copyField(request.userName, kMaxUserName, appState().lastLogin);
}
