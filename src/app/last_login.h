// The user name of the last successful registration, kept between runs as "lastLogin".
#pragma once

class SettingsStore;
struct AppState;

// Copies "lastLogin" into app.lastLogin, cut to 64 characters; leaves it empty when the store has
// none.
void readLastLogin(SettingsStore& store, AppState& app);
