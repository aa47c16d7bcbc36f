// The program's static objects, built before the entry function runs and destroyed after it
// returns, in this order: the settings store, then the services.
#include "app/services.h"

#include "app/app_state.h"
#include "app/settings_store.h"

Services::Services() {
  sound.probeOutputDevice();
}

Services::~Services() = default;

namespace {
AppState theAppState;
SettingsStore theSettingsStore;
Services theServices;
}  // namespace

AppState& appState() {
  return theAppState;
}
SettingsStore& settingsStore() {
  return theSettingsStore;
}
Services& services() {
  return theServices;
}
