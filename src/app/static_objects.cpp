// The program's static objects, built before the entry function runs and destroyed in reverse
// order after it returns.
#include "app/app_state.h"
#include "app/pending_score.h"
#include "app/services.h"
#include "app/settings_store.h"

namespace {
// The order matters. The settings store comes first so that it is still open while anything
// after it may write. The score offered for registration keeps its value in storage that the
// registration request lends it at start-up; the request is a plain record (online layer) that is
// zero-initialised before any object here is built and has nothing to destroy, so it outlives the
// counter wherever it is defined. The services come last: while they exist the
// screen is theirs, and a scene object built earlier (the counter) simply has no screen, which a
// counter never draws on. The application state holds only constants to start with, so it is
// ready before any of them. The pending score's replay is plain bytes, used only while the
// program runs.
AppState theAppState;
SettingsStore theSettingsStore;
GuardedCounter thePendingScore;
std::vector<uint8_t> thePendingReplay;
Services theServices;
}  // namespace

AppState& appState() {
  return theAppState;
}
SharedState& sharedState() {
  return theAppState;
}
SettingsStore& settingsStore() {
  return theSettingsStore;
}
GuardedCounter& pendingScore() {
  return thePendingScore;
}
std::vector<uint8_t>& pendingReplay() {
  return thePendingReplay;
}
Services& services() {
  return theServices;
}
