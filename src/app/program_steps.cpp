// The programs' common start-up and end.
#include "app/program_steps.h"

#include "app/app_state.h"
#include "app/last_login.h"
#include "app/online_steps.h"
#include "app/pending_score.h"
#include "app/settings_store.h"

void startApplicationState(const char* title) {
  AppState& app = appState();
  app.infoRequested = false;
  app.registerQueryRequested = false;
  app.registrationRequested = false;
  app.musicOn = true;
  app.soundFxOn = true;

  char keyPath[200];
  settingsKeyPath(title, keyPath, sizeof keyPath);
  settingsStore().open(keyPath);
}

void readStartSettings() {
  AppState& app = appState();
  // Comes first because setting up the request copies app.lastLogin into it.
  readLastLogin(settingsStore(), app);
  setUpRegistrationRequest();
  // The counter is given its storage in the request by the call above, so the zero lands there.
  pendingScore().set(0);
  app.pendingPlayTime = 0;
  app.storedPlayTime = settingsStore().readDword("time");
}

void savePlayTime() {
  const AppState& app = appState();
  // storedPlayTime is not raised by the sum: with 600 stored and 50 in this run, each call writes
  // 650.
  settingsStore().writeDword("time", app.runPlayTime + app.storedPlayTime);
}
