// Reading "lastLogin" at start-up.
#include "app/last_login.h"

#include <cstring>

#include "app/app_state.h"
#include "app/settings_store.h"

// Copies one stored string into a fixed 65-byte buffer in app.
void readLastLogin(SettingsStore& store, AppState& app) {
  app.lastLogin[0] = '\0';
  const char* stored = store.readString("lastLogin");
  if (!stored) return;
  // strncpy leaves a name of 64 or more characters unterminated; byte 64 is set next.
  std::strncpy(app.lastLogin, stored, sizeof app.lastLogin - 1);
  app.lastLogin[sizeof app.lastLogin - 1] = '\0';
}
