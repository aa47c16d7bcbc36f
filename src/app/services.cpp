// The program's static objects, built before the entry function runs and destroyed after it
// returns, in this order: the settings store, the services, then the score offered for
// registration.
#include "app/services.h"

#include "app/app_state.h"
#include "app/pending_score.h"
#include "app/settings_store.h"

Services::Services() {
  sound.probeOutputDevice();
}

Services::~Services() = default;

namespace {
AppState theAppState;
SettingsStore theSettingsStore;
Services theServices;
// After the services: as a scene object the counter takes the address of their screen image,
// which may only be reached once they are built.
GuardedCounter thePendingScore;
}  // namespace

AppState& appState() {
  return theAppState;
}
SettingsStore& settingsStore() {
  return theSettingsStore;
}
GuardedCounter& pendingScore() {
  return thePendingScore;
}
Services& services() {
  return theServices;
}
