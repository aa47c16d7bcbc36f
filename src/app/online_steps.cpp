// The registration request as the shell sets it up at start, and what the online dialogs are
// handed: the same in every program.
#include "app/online_steps.h"

#include "app/app_state.h"
#include "app/pending_score.h"
#include "app/services.h"
#include "app/settings_store.h"
#include "game/game.h"
#include "online/registration_request.h"
#include "online/web_addresses.h"
#include "online/web_links.h"

namespace {

// Reaches the online dialogs as context.storeLogin; it writes the same "lastLogin" value that the
// start-up reads back.
void storeLogin(const char* userName) {
  settingsStore().writeString("lastLogin", userName);
}

}  // namespace

void setUpRegistrationRequest() {
  RegistrationRequest& request = registrationRequest();
  resetRegistrationRequest(request);
  // From here on the pending score keeps its two words inside the request, so the request has to
  // be cleared before this and not again while a score is pending.
  pendingScore().attachStorage(&request.counterWords[0], &request.counterWords[1]);
  request.gameId = kGameId;
  request.versionNumber = 1;
  request.userName[0] = 0;
  request.password[0] = 0;
  request.sentScore = 0;
  // Must follow the line that empties userName, which would otherwise wipe the login.
  copyField(request.userName, kMaxUserName, appState().lastLogin);
}

OnlineDialogContext onlineDialogContext(Game& game) {
  AppState& app = appState();
  OnlineDialogContext context;
  context.catalogue = &services().catalogue;
  context.request = &registrationRequest();
  context.pendingScore = &pendingScore();
  context.pendingReplay = &pendingReplay();
  // The game's counter itself is handed over, so the context must not outlive the game; the play
  // times below are copied as they stand now, which is why each dialog gets a fresh context.
  context.gameScore = game.score;
  context.shared = &app;
  context.pendingPlayTime = app.pendingPlayTime;
  context.storedPlayTime = app.storedPlayTime;
  context.storeLogin = storeLogin;
  return context;
}

void openMakerWebPage() {
  openBrowser(redirectAddress("nimbari").c_str());
}
